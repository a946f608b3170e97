/*
 * Looks up keys through one template that checks both presence and type, so a failed read gives a
 * message such as "output" must be a string.
 */
#include "RecipeJson.h"

#include <stdexcept>

namespace contentgen {
namespace {

// The reference points into the given object and is valid only as long as that value lives.
template <typename T>
const T& required(const picojson::object& o, const char* key, const char* type) {
    auto it = o.find(key);
    if (it == o.end() || !it->second.is<T>()) throw std::runtime_error(std::string("\"") + key + "\" must be " + type);
    return it->second.get<T>();
}

}  // namespace

// Only an absent key yields the fallback; an explicit null throws.
double numberOr(const picojson::object& o, const char* key, double fallback) {
    return o.count(key) ? required<double>(o, key, "a number") : fallback;
}

const std::string& stringAt(const picojson::object& o, const char* key) {
    return required<std::string>(o, key, "a string");
}

const picojson::object& objectAt(const picojson::object& o, const char* key) {
    return required<picojson::object>(o, key, "an object");
}

}  // namespace contentgen
