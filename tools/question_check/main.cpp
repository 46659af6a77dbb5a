// check-questions FILE: prints every fault of a question set; exit 1 on any violation.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "question_check/question_check.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: check-questions FILE\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "check-questions: cannot open " << argv[1] << "\n";
        return 2;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::cerr << "check-questions: cannot read " << argv[1] << "\n";
        return 2;
    }

    const auto report = ht::question_check::check_question_set(text);
    for (const auto& issue : report.violations) {
        std::cout << ht::question_check::format_issue(issue) << "\n";
    }
    for (const auto& issue : report.warnings) {
        std::cout << "warning: " << ht::question_check::format_issue(issue) << "\n";
    }
    std::cout << argv[1] << ": " << report.violations.size() << " violation(s), "
              << report.warnings.size() << " warning(s)\n";
    return report.ok() ? 0 : 1;
}
