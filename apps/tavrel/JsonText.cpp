#include "JsonText.h"
#include "DecimalText.h"

#include "engine/core/Utf8.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavrel {

namespace {

void appendNumber(std::string& out, double number) {
    if (number == 0) {
        number = 0;  // no "-0"
    }
    // The shortest form of a whole number may be its exponent form (600000 is "6e+05"); a
    // frame count or a score reads as the integer it is. Past 1e21 the digits would be
    // mostly noise, so those keep the shortest form.
    const bool whole = std::trunc(number) == number && std::abs(number) < 1e21;
    char buffer[32];
    if (whole) {
        // Exact for every whole double below 1e21 (printf is, where to_chars has no fixed form).
        out.append(buffer, std::size_t(std::snprintf(buffer, sizeof buffer, "%.0f", number)));
        return;
    }
    const auto result = formatDecimal(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

// picojson also escapes "/", which makes every path and Java class name hard to read.
// Bytes that are not UTF-8 (from a store or a file) become U+FFFD: JSON holds only Unicode.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : engine::Utf8::repaired(text)) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c & 0xff);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendIndent(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<size_t>(depth) * 2, ' ');
}

// The depth is that of the value itself; its members are indented at depth + 1 and its closing
// bracket at depth.
void append(std::string& out, const picojson::value& value, int depth) {
    if (value.is<double>()) {
        appendNumber(out, value.get<double>());
    } else if (value.is<picojson::array>()) {
        const auto& items = value.get<picojson::array>();
        if (items.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (size_t i = 0; i < items.size(); ++i) {
            out += i ? "," : "";
            appendIndent(out, depth + 1);
            append(out, items[i], depth + 1);
        }
        appendIndent(out, depth);
        out += ']';
    } else if (value.is<picojson::object>()) {
        const auto& members = value.get<picojson::object>();
        if (members.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        // picojson::object is a std::map, which gives the sorted key order.
        for (const auto& [key, member] : members) {
            out += first ? "" : ",";
            first = false;
            appendIndent(out, depth + 1);
            appendString(out, key);
            out += ": ";
            append(out, member, depth + 1);
        }
        appendIndent(out, depth);
        out += '}';
    } else if (value.is<std::string>()) {
        appendString(out, value.get<std::string>());
    } else {
        out += value.serialize();  // null and booleans
    }
}

}  // namespace

std::string toJsonText(const picojson::value& value) {
    std::string out;
    append(out, value, 0);
    out += '\n';
    return out;
}

picojson::value jsonNumber(float value) {
    if (!std::isfinite(value)) {
        return picojson::value();
    }
    char buffer[32];
    const auto result = formatDecimal(buffer, buffer + sizeof buffer, value);
    double exact = 0;
    parseDecimal(buffer, result.ptr, exact);
    return picojson::value(exact);
}

}  // namespace tavrel
