// SimpleIni wrapper; its own file saving writes in place, so callers save through Storage.
#include "platform/services/ini.hpp"

#include <SimpleIni.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace ht {

std::optional<long long> parse_decimal(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parse_real(std::string_view text) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            ++i;
        }
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // The syntax is checked above; strtod (the C locale's decimal point) only converts.
    const std::string copy(text);
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

struct IniDoc::Impl {
    CSimpleIniA ini{false, false, false};
};

IniDoc::IniDoc() : impl_(std::make_unique<Impl>()) {}
IniDoc::IniDoc(IniDoc&&) noexcept = default;
IniDoc& IniDoc::operator=(IniDoc&&) noexcept = default;
IniDoc::~IniDoc() = default;

IniDoc IniDoc::parse(std::string_view text) {
    IniDoc doc;
    doc.impl_->ini.LoadData(text.data(), text.size());
    return doc;
}

std::optional<std::string> IniDoc::get(std::string_view section, std::string_view key) const {
    const char* v =
        impl_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
    if (v == nullptr) {
        return std::nullopt;
    }
    return std::string(v);
}

long long IniDoc::get_number(std::string_view section, std::string_view key, long long def) const {
    const auto v = get(section, key);
    if (!v) {
        return def;
    }
    return parse_decimal(*v).value_or(def);
}

void IniDoc::set(std::string_view section, std::string_view key, std::string_view value) {
    impl_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(),
                        std::string(value).c_str());
}

void IniDoc::set_number(std::string_view section, std::string_view key, long long value) {
    set(section, key, std::to_string(value));
}

std::string IniDoc::to_string() const {
    std::string out;
    impl_->ini.Save(out);
    return out;
}

}  // namespace ht
