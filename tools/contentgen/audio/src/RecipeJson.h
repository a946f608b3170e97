#pragma once

#include <string>

#include "picojson.h"

namespace contentgen {

// Typed reads from a recipe's JSON object. A key that is present with the wrong type is an
// error in the recipe, reported with std::runtime_error naming the key.
double numberOr(const picojson::object& o, const char* key, double fallback);
const std::string& stringAt(const picojson::object& o, const char* key);
const picojson::object& objectAt(const picojson::object& o, const char* key);

}  // namespace contentgen
