#pragma once

#include <picojson.h>

#include <string>

namespace tavrel {

// Indented JSON with keys in sorted order, whole numbers as integers and other numbers in
// their shortest exact form (so 0.1f reads "0.1", not "0.10000000149011612"). The same
// value always gives the same text.
std::string toJsonText(const picojson::value& value);

// A float as the number that prints in its shortest decimal form. A value JSON cannot hold
// (NaN, infinity: a bug somewhere in the game) becomes null, so the dump still gets written.
picojson::value jsonNumber(float value);

}  // namespace tavrel
