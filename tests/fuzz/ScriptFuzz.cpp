// The automation script parser: any text is a script or a ScriptError naming a line. Its
// includes are read relative to the working folder, so the corpus holds hostile names
// (climbing out, absolute, devices, encoded, overlong, with control bytes): each must end in
// a ScriptError, never a hang or a read past the size cap.
#include "FuzzTarget.h"

#include "Script.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        tavrel::Script::parse(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const tavrel::ScriptError&) {
    }
    return 0;
}
