// check-questions [--allow FILE]... [--strict] [--no-totals] FILE...: prints every fault of the
// question sets, checked as one pool, with file and line; exit 1 on any violation (or, with
// --strict, any warning), 2 when a file cannot be read. One file alone must also meet the
// built-in set's totals, unless --no-totals.
#include <CLI/CLI.hpp>
#include <array>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bank/question_check.hpp"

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
    CLI::App app{"Checks question sets before they ship: each alone, and all of them together."};
    std::vector<std::string> set_paths;
    std::vector<std::string> allow_paths;
    bool strict = false;
    bool no_totals = false;
    app.add_option("files", set_paths, "the question sets")->required();
    app.add_option("--allow", allow_paths,
                   "right answers that may appear in a question: 'answer | start of question'")
        ->allow_extra_args(false);
    app.add_flag("--strict", strict, "fail on warnings too");
    app.add_flag("--no-totals", no_totals, "a single file need not meet the built-in set's totals");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    namespace qc = ht::question_check;
    qc::Options options;
    options.check_totals = set_paths.size() == 1 && !no_totals;
    for (const std::string& allow_path : allow_paths) {
        const auto allow_text = read_whole(allow_path);
        if (!allow_text) {
            return 2;
        }
        std::vector<std::string> errors;
        for (auto& entry : qc::parse_allow_list(*allow_text, errors)) {
            options.allowed_give_aways.push_back(std::move(entry));
        }
        for (const auto& error : errors) {
            std::cerr << allow_path << ": " << error << "\n";
        }
        if (!errors.empty()) {
            return 2;
        }
    }
    std::vector<std::string> texts;
    for (const std::string& path : set_paths) {
        auto text = read_whole(path);
        if (!text) {
            return 2;
        }
        texts.push_back(std::move(*text));
    }
    std::vector<qc::SetFile> files;
    for (std::size_t i = 0; i < set_paths.size(); ++i) {
        files.push_back({set_paths[i], texts[i]});
    }

    const auto report = qc::check_question_files(files, options);
    for (const auto& issue : report.violations) {
        std::cout << qc::format_issue(issue) << "\n";
    }
    for (const auto& issue : report.warnings) {
        std::cout << "warning: " << qc::format_issue(issue) << "\n";
    }
    std::cout << (set_paths.size() == 1 ? set_paths[0]
                                        : std::to_string(set_paths.size()) + " files")
              << ": " << report.violations.size() << " violation(s), " << report.warnings.size()
              << " warning(s)\n";
    const bool failed = !report.ok() || (strict && !report.warnings.empty());
    return failed ? 1 : 0;
}
