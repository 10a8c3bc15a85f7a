#pragma once
// Strict numbers for command-line options. The whole text must be the number: no spaces, no sign
// where the option takes none, nothing after it, nothing that does not fit the option's type, and
// the value within the option's range. Each failure names the option:
//
//     shamble: --frames needs a whole number from 0 to 9223372036854775807, not '-1'
//
// In app/main.cpp:  if (!v || !numberIn(v, 1, 60, o.mission)) return false;
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine::cli {

namespace detail {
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
    const auto [end, ec] = std::from_chars(first, last, v);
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

}  // namespace engine::cli
