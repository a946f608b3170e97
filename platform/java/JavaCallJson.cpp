/*
 * Turns a recorded call into a JSON object, passing each string through the UTF-8 repair first
 * because picojson writes string bytes above ASCII as they are.
 */
#include "JavaCallJson.h"

#include "Utf8Text.h"

namespace java {

namespace {

picojson::value argToJson(const Arg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        return picojson::value(Utf8Text::repaired(*text));
    }
    if (const auto* number = std::get_if<int>(&arg)) {
        // JSON numbers are doubles in picojson; a double holds every 32-bit int exactly, so no
        // argument loses digits.
        return picojson::value(static_cast<double>(*number));
    }
    return picojson::value(std::get<bool>(arg));
}

}  // namespace

picojson::value toJson(const JavaCall& call) {
    picojson::array args;
    for (const Arg& arg : call.args) {
        args.push_back(argToJson(arg));
    }
    picojson::object object;
    object["class"] = picojson::value(Utf8Text::repaired(call.className));
    object["method"] = picojson::value(Utf8Text::repaired(call.method));
    object["signature"] = picojson::value(Utf8Text::repaired(call.signature));
    object["args"] = picojson::value(std::move(args));
    return picojson::value(std::move(object));
}

}  // namespace java
