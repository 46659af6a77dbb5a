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

// The characters RFC 3986 allows in a URL, '%' apart (it must start an escape).
bool url_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) {
        return u < 0x80;
    }
    return std::string_view("-._~:/?#[]@!$&'()*+,;=").find(c) != std::string_view::npos;
}

bool hex_digit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

bool clean_url_text(std::string_view url) {
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%') {
            if (i + 2 >= url.size() || !hex_digit(url[i + 1]) || !hex_digit(url[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!url_char(url[i])) {
            return false;
        }
    }
    return true;
}

// host[:port], with no userinfo: "a.example@b.example" would open b.example while it reads
// as a.example.
bool plain_authority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    std::string_view host = authority;
    std::string_view port;
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos || close == 1) {
            return false;
        }
        const std::string_view inside = host.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](char c) { return hex_digit(c) || c == ':' || c == '.'; })) {
            return false;
        }
        port = host.substr(close + 1);
        if (!port.empty() && port.front() != ':') {
            return false;
        }
        host = host.substr(0, close + 1);
    } else {
        const auto colon = host.find(':');
        if (colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.';
            })) {
            return false;
        }
    }
    if (!port.empty()) {
        port.remove_prefix(1);  // the ':'
        constexpr std::size_t kMaxPortDigits = 5;
        if (port.empty() || port.size() > kMaxPortDigits ||
            !std::all_of(port.begin(), port.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool is_web_url(std::string_view url) {
    constexpr std::size_t kMaxLength = 2048;
    if (url.size() > kMaxLength || !clean_url_text(url)) {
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
    return plain_authority(rest.substr(0, rest.find_first_of("/?#")));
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
