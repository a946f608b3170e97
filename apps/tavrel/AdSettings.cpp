/*
 * Loads advertising identifiers from a JSON file, all or nothing. The values are gathered in a
 * local set, each checked for its type, then the set as a whole for its form, and only a set that
 * passes both is copied into the result. A return with an error therefore leaves the result's
 * identifiers as they were constructed.
 */
#include "AdSettings.h"

#include <picojson.h>

#include <fstream>
#include <sstream>

namespace tavrel {

namespace {

// A string value of the key; false when the key is there with another type.
bool readString(const picojson::object& object, const char* key, std::string& into) {
    const auto found = object.find(key);
    if (found == object.end()) return true;
    if (!found->second.is<std::string>()) return false;
    into = found->second.get<std::string>();
    return true;
}

}  // namespace

AdSettings::Result AdSettings::load(const std::filesystem::path& file) {
    Result result;
    std::error_code missing;
    // An absent file is a valid state: no identifiers and no error. The error code overload keeps
    // a failed lookup from throwing, and such a lookup counts as absent too.
    if (!std::filesystem::exists(file, missing)) return result;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    picojson::value document;
    if (!in || !picojson::parse(document, text.str()).empty() || !document.is<picojson::object>()) {
        result.error = file.string() + " is not a JSON object";
        return result;
    }
    const auto& object = document.get<picojson::object>();
    AdUtils::Identifiers ids;
    const std::pair<const char*, std::string*> fields[] = {
        {"imobile_publisher_id", &ids.imobilePublisherId},
        {"imobile_media_id", &ids.imobileMediaId},
        {"imobile_spot_id", &ids.imobileSpotId},
        {"nend_api_key", &ids.nendApiKey},
        {"nend_spot_id", &ids.nendSpotId},
    };
    for (const auto& [key, into] : fields) {
        // A missing key passes and leaves its field at the default; the first value of another
        // type ends the load.
        if (!readString(object, key, *into)) {
            result.error = file.string() + ": \"" + key + "\" is not a string";
            return result;
        }
    }
    std::string badField;
    if (!AdUtils::isWellFormed(ids, badField)) {
        result.error = file.string() + ": \"" + badField + "\" does not have the form of its network's identifier";
        return result;
    }
    result.identifiers = ids;
    return result;
}

}  // namespace tavrel
