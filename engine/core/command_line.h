#pragma once
// A program's command line as one table of options (name, argument, help, parser) that drives
// both the parsing and the usage text, and strict numbers for the options' values. A number's whole
// text must be the number: no spaces, no sign where the option takes none, nothing after it,
// nothing that does not fit the option's type, and the value within the option's range. Each
// failure names the option:
//
//     shamble: --frames needs a whole number from 0 to 9223372036854775807, not '-1'
//
// A table (app/command_line_options.cpp has the game's):
//
//     const Option<Settings> kOptions[] = {
//         {"--mission", "N", "a mission number, 1-60", "play mission N (1-60)",
//          [](Settings& s, Argument& a) { return a.Number(a.text, 1, 60, s.mission); }},
//     };
//     ParseOptions<Settings>(kOptions, args, settings, error);   UsageText<Settings>(kOptions, ...);
#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
#include <locale>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

namespace engine::cli {

namespace detail {
// std::from_chars for float and double, as the phones' C++ library (libc++ before LLVM 20, in the
// NDK and Xcode) lacks it: the longest prefix of [first, last) in from_chars' general format (an
// optional '-', decimal digits with an optional point and exponent, "inf", "infinity", "nan",
// "nan(...)", any case; no '+', no spaces, no hex), read in the classic locale whatever the
// player's is. A number too large for T, or too small for its subnormals, is result_out_of_range,
// and `value` is left as it was on any error.
template <std::floating_point T>
std::from_chars_result FloatFromChars(const char* first, const char* last, T& value) {
    const auto digits = [last](const char*& q) {
        const char* start = q;
        while (q != last && *q >= '0' && *q <= '9') ++q;
        return q - start;
    };
    const auto startsWith = [last](const char* q, std::string_view word) {
        return static_cast<size_t>(last - q) >= word.size() &&
               std::equal(word.begin(), word.end(), q,
                          [](char w, char c) { return w == (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    };
    const bool negative = first != last && *first == '-';
    const char* p = first + (negative ? 1 : 0);
    if (startsWith(p, "inf")) {
        p += startsWith(p, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (startsWith(p, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            const auto nanChar = [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            };
            while (q != last && nanChar(*q)) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {p, std::errc()};
    }
    const auto whole = digits(p);
    std::ptrdiff_t fraction = 0;
    if (p != last && *p == '.') {
        const char* q = p + 1;
        fraction = digits(q);
        if (whole + fraction > 0) p = q;
    }
    if (whole + fraction == 0) return {first, std::errc::invalid_argument};
    const bool nonZero = std::any_of(first, p, [](char c) { return c >= '1' && c <= '9'; });
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (digits(q) > 0) p = q;
    }
    std::istringstream in(std::string(first, p));
    in.imbue(std::locale::classic());
    T v{};
    in >> v;
    // The text is a number by now, so the stream fails only on its size; libc++'s fails on a
    // subnormal one too, which from_chars takes. Too large reads as infinity (libc++) or the
    // largest value (libstdc++), too small as zero.
    const bool overflow = std::isinf(v) || (in.fail() && std::fabs(v) == std::numeric_limits<T>::max());
    const bool underflow = v == 0 && nonZero;
    if (overflow || underflow) return {p, std::errc::result_out_of_range};
    value = v;
    return {p, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) return FloatFromChars(first, last, value);
    else
#endif
        return std::from_chars(first, last, value);
}

template <class T>
std::string NumberText(T v) {
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
        std::string t = std::to_string(v);
        t.erase(t.find_last_not_of('0') + 1);
        if (!t.empty() && t.back() == '.') t.pop_back();
        return t;
    } else {
        return std::to_string(v);
    }
}
}  // namespace detail

// What an option takes, for its messages: "a whole number from 0 to 60", "a number from 1 to 3".
template <class T>
std::string Expectation(T min, T max) {
    const bool whole = std::is_integral_v<T>;
    std::string s = whole ? "a whole number" : "a number";
    const bool noMin = min == std::numeric_limits<T>::lowest();
    const bool noMax = max == std::numeric_limits<T>::max() || (std::is_floating_point_v<T> && std::isinf(max));
    if (noMin && noMax) return s;
    if (noMax) return s + " of at least " + detail::NumberText(min);
    if (noMin) return s + " of at most " + detail::NumberText(max);
    return s + " from " + detail::NumberText(min) + " to " + detail::NumberText(max);
}

// Parses `text` as a T in [min, max]; false with `error` naming `option` otherwise. Floating-point
// values must be finite. `expected` says what the option takes when the range alone does not say it
// well ("a number of seconds above 0").
template <class T>
requires std::is_arithmetic_v<T>
bool ParseNumber(std::string_view option, std::string_view text, T min, T max, T& out, std::string& error,
                 std::string_view expected = {}) {
    const auto fail = [&](const std::string& why) {
        error = std::string(option) + " needs " + (expected.empty() ? Expectation(min, max) : std::string(expected)) +
                ", not '" + std::string(text) + "'" + why;
        return false;
    };
    T v{};
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no '+', but a sign is no reason to refuse a positive number.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    const auto [end, ec] = detail::FromChars(first, last, v);
    if (ec == std::errc::result_out_of_range) return fail(" (out of range)");
    if (ec != std::errc() || end != last || first == last) return fail("");
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return fail("");
    if (v < min || v > max) return fail("");
    out = v;
    return true;
}

// Splits "F:X,Y" at the separators, in order, each exactly once: SplitAt("10:5,6", ":,") gives
// {"10", "5", "6"}; empty when the text has another shape.
inline std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    for (char sep : separators) {
        const size_t at = text.find(sep);
        if (at == std::string_view::npos) return {};
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    for (char sep : separators)
        if (text.find(sep) != std::string_view::npos) return {};
    parts.push_back(text);
    return parts;
}

// What an option's parser is handed: its own name (for messages), the text after it (empty for a
// switch), and where to say why it refuses it.
struct Argument {
    std::string_view option;
    std::string_view text;
    std::string error;

    // ParseNumber for this option: `part` is the text or a piece of it.
    template <class T>
    requires std::is_arithmetic_v<T>
    bool Number(std::string_view part, T min, T max, T& out, std::string_view expected = {}) {
        return ParseNumber(option, part, min, max, out, error, expected);
    }
    // Refuses the text: "<option> needs <what>, not '<text>'".
    bool Refuse(std::string_view what) {
        error = std::string(option) + " needs " + std::string(what) + ", not '" + std::string(text) + "'";
        return false;
    }
};

// One option: `--name ARGUMENT` in the usage text with its help (lines apart by '\n'). `needs` is
// what the message says when the argument is missing ("--frames needs a count"); a switch has
// neither. Options given more than once are parsed each time: the last value stands, unless the
// parser collects them (--tap).
template <class Settings>
struct Option {
    std::string_view name;
    std::string_view argument;
    std::string_view needs;
    std::string_view help;
    bool (*parse)(Settings& settings, Argument& argument);

    bool takesArgument() const { return !argument.empty(); }
};

enum class ParseStatus { Ok, Help, Unknown, Refused };

// Parses `args` (without the program's name) into `settings` by the table: each option's parser in
// the order given. --help or -h stops with Help; an option not in the table with Unknown; a missing
// argument or a refused one with Refused. `error` then says why, naming the option.
template <class Settings>
ParseStatus ParseOptions(std::span<const Option<Settings>> table, std::span<const char* const> args, Settings& settings,
                         std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") return ParseStatus::Help;
        const Option<Settings>* option = nullptr;
        for (const Option<Settings>& o : table)
            if (o.name == a) option = &o;
        if (!option) {
            error = "unknown option '" + std::string(a) + "'";
            return ParseStatus::Unknown;
        }
        Argument argument{option->name, {}, {}};
        if (option->takesArgument()) {
            if (i + 1 >= args.size()) {
                error = std::string(a) + " needs " + std::string(option->needs);
                return ParseStatus::Refused;
            }
            argument.text = args[++i];
        }
        if (!option->parse(settings, argument)) {
            error = argument.error.empty() ? std::string(a) + " needs " + std::string(option->needs) : argument.error;
            return ParseStatus::Refused;
        }
    }
    return ParseStatus::Ok;
}

// The usage text: `header`, a line per option (its help in a column of its own, continued lines
// under it), --help, then `footer`.
template <class Settings>
std::string UsageText(std::span<const Option<Settings>> table, std::string_view header, std::string_view footer = {}) {
    constexpr size_t kHelpColumn = 20;
    std::string out = std::string(header) + "\n";
    auto add = [&](std::string left, std::string_view help) {
        left = "  " + left;
        left += left.size() < kHelpColumn ? std::string(kHelpColumn - left.size(), ' ') : std::string("  ");
        out += left;
        for (const char c : help) out += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        out += "\n";
    };
    for (const Option<Settings>& o : table)
        add(std::string(o.name) + (o.takesArgument() ? " " + std::string(o.argument) : ""), o.help);
    add("--help, -h", "print this and exit");
    out += footer;
    return out;
}

}  // namespace engine::cli
