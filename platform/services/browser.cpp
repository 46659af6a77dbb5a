// URL checks before anything reaches the system browser.
#include "platform/services/browser.hpp"

#include <algorithm>
#include <cctype>
#include <iostream>

namespace ht {

namespace {
bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}
}  // namespace

bool is_web_url(std::string_view url) {
    constexpr std::size_t kMaxLength = 2048;
    if (url.size() > kMaxLength) {
        return false;
    }
    std::string_view rest;
    if (starts_with_nocase(url, "https://")) {
        rest = url.substr(8);
    } else if (starts_with_nocase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    const bool clean = std::all_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
    const auto host_end = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, host_end);
    return clean && !host.empty() && host.front() != '@' && host.front() != ':';
}

std::string file_url(const std::filesystem::path& absolute) {
    constexpr const char* kHex = "0123456789ABCDEF";
    std::string out = "file://";
    for (const char c : absolute.generic_string()) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain =
            (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (plain || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    return out;
}

bool RecordingBrowser::open(std::string_view url) {
    const bool local = !local_page_.empty() && url == local_page_;
    if (!local && !is_web_url(url)) {
        std::cerr << "horror-trivia: refused to open a link that is not an http or https URL\n";
        return false;
    }
    opened_.emplace_back(url);
    if (opener_) {
        opener_(opened_.back());
    }
    return true;
}

}  // namespace ht
