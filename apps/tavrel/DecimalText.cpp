/*
 * Converts between numbers and decimal text. Where the standard library has floating-point
 * charconv, the calls are forwarded to it; otherwise strtod and snprintf do the work, and their
 * outcomes are translated into the same result structs of pointer and error code.
 */
#include "DecimalText.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tavrel {

#if defined(__cpp_lib_to_chars)

std::from_chars_result parseDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::to_chars_result formatDecimal(char* first, char* last, double value) { return std::to_chars(first, last, value); }

std::to_chars_result formatDecimal(char* first, char* last, float value) { return std::to_chars(first, last, value); }

#else

std::from_chars_result parseDecimal(const char* first, const char* last, double& value) {
    // strtod needs a terminating zero, which the caller's range need not have, hence the copy. The
    // end it reports is mapped back into that range below.
    const std::string text(first, last);
    // strtod also takes leading blanks, a leading plus sign and hexadecimal, which
    // from_chars refuses.
    const bool plainForm = !text.empty() && !std::isspace(static_cast<unsigned char>(text[0])) && text[0] != '+' &&
                           text.find_first_of("xX") == std::string::npos;
    if (!plainForm) return {first, std::errc::invalid_argument};
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // As with from_chars, value is left untouched on an error.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

namespace {

template <typename T>
std::to_chars_result formatShortest(char* first, char* last, T value, int maxDigits) {
    char buffer[40];
    int length = 0;
    // Raises the precision until the text reads back equal: 12 gives "1e+01" at one digit, which
    // is 10, then "12" at two, and stops. NaN never compares equal, so it runs to maxDigits.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == value) break;
    }
    // No terminating zero is written; the returned pointer marks the end.
    if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, buffer, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result formatDecimal(char* first, char* last, double value) {
    // 17 significant digits are enough to restore any double, as 9 are for a float.
    return formatShortest(first, last, value, 17);
}

std::to_chars_result formatDecimal(char* first, char* last, float value) {
    return formatShortest(first, last, value, 9);
}

#endif

}  // namespace tavrel
