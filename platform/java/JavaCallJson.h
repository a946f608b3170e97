#pragma once

#include "JavaBridge.h"

#include <picojson.h>

namespace java {

// {"args": [...], "class": ..., "method": ..., "signature": ...}; strings, numbers and
// booleans as they were passed. Used by the records file and the automation dump.
picojson::value toJson(const JavaCall& call);

}  // namespace java
