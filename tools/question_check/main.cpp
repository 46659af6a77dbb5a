// check-questions [--allow FILE] [--strict] FILE: prints every fault of a question set; exit 1
// on any violation (or, with --strict, any warning), 2 when a file cannot be read.
#include <CLI/CLI.hpp>
#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "question_check/question_check.hpp"

namespace {

std::optional<std::string> read_whole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "check-questions: cannot open " << path << "\n";
        return std::nullopt;
    }
    // Block reads: GCC 12's optimiser sees a null dereference in istreambuf_iterator that
    // cannot happen.
    std::string text;
    std::array<char, 4096> block{};
    while (in.read(block.data(), block.size()) || in.gcount() > 0) {
        text.append(block.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) {
        std::cerr << "check-questions: cannot read " << path << "\n";
        return std::nullopt;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Checks a question set before it is embedded in the game."};
    std::string set_path;
    std::string allow_path;
    bool strict = false;
    app.add_option("file", set_path, "the question set")->required();
    app.add_option("--allow", allow_path,
                   "right answers that may appear in a question: 'answer | start of question'");
    app.add_flag("--strict", strict, "fail on warnings too");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    namespace qc = ht::question_check;
    qc::Options options;
    if (!allow_path.empty()) {
        const auto allow_text = read_whole(allow_path);
        if (!allow_text) {
            return 2;
        }
        std::vector<std::string> errors;
        options.allowed_give_aways = qc::parse_allow_list(*allow_text, errors);
        for (const auto& error : errors) {
            std::cerr << allow_path << ": " << error << "\n";
        }
        if (!errors.empty()) {
            return 2;
        }
    }
    const auto text = read_whole(set_path);
    if (!text) {
        return 2;
    }

    const auto report = qc::check_question_set(*text, options);
    for (const auto& issue : report.violations) {
        std::cout << qc::format_issue(issue) << "\n";
    }
    for (const auto& issue : report.warnings) {
        std::cout << "warning: " << qc::format_issue(issue) << "\n";
    }
    std::cout << set_path << ": " << report.violations.size() << " violation(s), "
              << report.warnings.size() << " warning(s)\n";
    const bool failed = !report.ok() || (strict && !report.warnings.empty());
    return failed ? 1 : 0;
}
