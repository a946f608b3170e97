// The configuration document check: any text is a complete document or refused as a whole.
#include "FuzzTarget.h"

#include "app/jsonManager.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jsonManager::isValidDocument(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
