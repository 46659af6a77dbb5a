// INI text through SimpleIni, with numbers read strictly as whole decimal numbers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

// "12" and "012" are 12; "12abc", "", "0x10", "1.5" and values out of range are not numbers.
std::optional<long long> parse_decimal(std::string_view text);

// A real number as a script writes one: an optional sign, decimal digits with an optional
// fraction and exponent ("5", "-2.5", ".5", "1e3"). Blanks, hex, "inf", "nan" and values out of
// range are not numbers. The one rule for real numbers the game reads from text.
std::optional<double> parse_real(std::string_view text);

class IniDoc {
  public:
    IniDoc();
    IniDoc(IniDoc&&) noexcept;
    IniDoc& operator=(IniDoc&&) noexcept;
    ~IniDoc();

    // Damaged text loads what SimpleIni can make of it; nothing here throws.
    static IniDoc parse(std::string_view text);

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // A missing key or a value that is not a whole decimal number gives the default.
    long long get_number(std::string_view section, std::string_view key, long long def) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    void set_number(std::string_view section, std::string_view key, long long value);
    std::string to_string() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ht
