#pragma once

#include <picojson.h>

#include <string>

namespace tavrel {

// Indented JSON with keys in sorted order and numbers in their shortest exact form (so
// 0.1f reads "0.1", not "0.10000000149011612"). The same value always gives the same text.
std::string toJsonText(const picojson::value& value);

// The double that prints as the float's shortest decimal form.
double jsonNumber(float value);

}  // namespace tavrel
