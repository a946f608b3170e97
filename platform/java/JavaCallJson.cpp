/*
 * Turns a recorded call into a picojson object, converting the arguments one by one in their
 * order; a call without arguments gets an empty array.
 */
#include "JavaCallJson.h"

namespace java {

namespace {

picojson::value argToJson(const Arg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) {
        return picojson::value(*text);
    }
    if (const auto* number = std::get_if<int>(&arg)) {
        // picojson keeps numbers as double, which holds a 32-bit int exactly.
        return picojson::value(static_cast<double>(*number));
    }
    // bool is the last alternative of Arg; a type added there needs its own branch above.
    return picojson::value(std::get<bool>(arg));
}

}  // namespace

picojson::value toJson(const JavaCall& call) {
    picojson::array args;
    for (const Arg& arg : call.args) {
        args.push_back(argToJson(arg));
    }
    picojson::object object;
    object["class"] = picojson::value(call.className);
    object["method"] = picojson::value(call.method);
    object["signature"] = picojson::value(call.signature);
    object["args"] = picojson::value(std::move(args));
    return picojson::value(std::move(object));
}

}  // namespace java
