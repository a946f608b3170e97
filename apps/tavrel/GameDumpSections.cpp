#include "DumpSections.h"

#include "JsonText.h"

#include "AppCommon.h"

#include <string>
#include <type_traits>

namespace tavrel {

namespace {

template <typename T>
picojson::value fieldValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return picojson::value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return jsonNumber(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return picojson::value(static_cast<double>(value));
    } else {
        return picojson::value(std::string(value));
    }
}

picojson::value appCommon() {
    picojson::object object;
    AppCommon::shareAppCommon()->forEachField(
        [&object](const char* name, const auto& value) { object[name] = fieldValue(value); });
    return picojson::value(std::move(object));
}

}  // namespace

void addGameSections(StateDump& dump) {
    dump.add("appCommon", appCommon);
}

}  // namespace tavrel
