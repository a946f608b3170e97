#pragma once

#include "app/AdUtils.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace tavrel {

// The installation's advertising identifiers, kept in the data folder as "ad-networks.json":
// {"imobile_publisher_id": "12345", "imobile_media_id": "123456", "imobile_spot_id":
// "123456", "nend_api_key": "<40 hex>", "nend_spot_id": "123456"}, every key optional.
// The values are secrets of the publisher: nothing here ever prints them.
class AdSettings {
public:
    struct Result {
        AdUtils::Identifiers identifiers;
        // Empty when the file was read (or is absent); otherwise what is wrong with it, naming
        // at most the key, never a value. With an error no identifier is used.
        std::string error;
    };

    // The file holds five short identifiers; a larger one is not read.
    static constexpr uintmax_t kMaxFileBytes = 64 * 1024;

    static std::filesystem::path fileIn(const std::filesystem::path& dataDir) { return dataDir / "ad-networks.json"; }
    static Result load(const std::filesystem::path& file);
    // The settings in a file's text; `name` is the file in messages.
    static Result fromText(const std::string& text, const std::string& name);
};

}  // namespace tavrel
