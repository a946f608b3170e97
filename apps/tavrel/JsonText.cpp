#include "JsonText.h"
#include "DecimalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tavrel {

namespace {

void appendNumber(std::string& out, double number) {
    if (number == 0) {
        number = 0;  // no "-0"
    }
    char buffer[32];
    const auto result = formatDecimal(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

// picojson also escapes "/", which makes every path and Java class name hard to read.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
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
