// The advertising settings file: any text gives identifiers or an error, never a crash.
#include "FuzzTarget.h"

#include "AdSettings.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tavrel::AdSettings::fromText(std::string(reinterpret_cast<const char*>(data), size), "ad-networks.json");
    return 0;
}
