/*
 * Turns the text of a configuration document into typed values and serves them to the rest of the
 * game. Text from the store or from a caller is read into a local Values first; only when every
 * key has passed does apply move it into the members and hand the ad weights and switch to
 * AdManager. A rejected document therefore leaves the earlier values, the source and the store's
 * flag as they were. The host and document address are worked out separately and do not depend on
 * a loaded document.
 */
#include "app/jsonManager.h"

#include "app/AdManager.h"

#include "engine/services/FileUtils.h"
#include "engine/services/JsonLimits.h"
#include "engine/services/UserDefault.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>

// Collects one document while it is being read. The type is private to jsonManager, so
// readDocument in the unnamed namespace receives it as a template parameter instead of naming it.
struct jsonManager::Values {
    std::string shareText;
    std::string shareUrl;
    int tutorialLoopIndex = 0;
    std::vector<std::string> hints;
    std::vector<std::string> failTitles;
    std::vector<std::string> failDescs;
    std::vector<std::string> tutorials;
    bool adsEnabled = false;
    AdWeights adWeights;
};

namespace {

engine::UserDefault* store() { return engine::UserDefault::getInstance(); }

// The returned pointer points into the object and is valid only as long as the parsed document
// lives.
const picojson::value* find(const picojson::object& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &found->second;
}

// Characters (code points) of a text already known to be UTF-8.
std::size_t characterCount(const std::string& text) {
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The three bytes E3 81 82
    // count as one character, because only E3 fails the test for 0x80.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The longest text each key may hold, in characters: many times what the game's own
// document holds and what its label or share post can show, so that a document drawing
// megapixel labels is refused as a whole.
std::size_t longestText(const char* key) {
    // The names must match the keys readDocument asks for. A text key missing from this table gets
    // the limit 0, so any document with a non-empty text there would be refused.
    static const std::pair<const char*, std::size_t> kLongest[] = {
        {"share_text", 500}, {"share_url", 2048}, {"hint", 200},
        {"fail_title", 40},  {"fail_desc", 200},  {"tutorial", 200},
    };
    for (const auto& [name, longest] : kLongest)
        if (std::strcmp(name, key) == 0) return longest;
    return 0;
}

bool fitsKey(const std::string& text, const char* key) { return characterCount(text) <= longestText(key); }

std::optional<std::string> readString(const picojson::object& object, const char* key) {
    const auto* value = find(object, key);
    if (!value || !value->is<std::string>() || !fitsKey(value->get<std::string>(), key)) return std::nullopt;
    return value->get<std::string>();
}

// A JSON number as an int, its fraction cut toward zero; nothing when it does not fit.
std::optional<int> readInt(const picojson::object& object, const char* key) {
    const auto* value = find(object, key);
    if (!value || !value->is<double>()) return std::nullopt;
    const double cut = std::trunc(value->get<double>());
    // The range is tested before the cast, because casting a double outside the int range is
    // undefined. The cut comes first, so 3.9 gives 3, -3.9 gives -3 and 2147483647.5 still fits as
    // 2147483647.
    if (!std::isfinite(cut) || cut < static_cast<double>(INT_MIN) || cut > static_cast<double>(INT_MAX)) {
        return std::nullopt;
    }
    return static_cast<int>(cut);
}

std::optional<bool> readBool(const picojson::object& object, const char* key) {
    const auto* value = find(object, key);
    if (!value || !value->is<bool>()) return std::nullopt;
    return value->get<bool>();
}

std::optional<std::vector<std::string>> readStrings(const picojson::object& object, const char* key) {
    const auto* value = find(object, key);
    if (!value || !value->is<picojson::array>()) return std::nullopt;
    std::vector<std::string> strings;
    for (const auto& element : value->get<picojson::array>()) {
        // One bad element refuses the whole list. Skipping it would shift the later entries, and
        // hints, titles and descriptions are looked up by position. An empty list is accepted.
        if (!element.is<std::string>() || !fitsKey(element.get<std::string>(), key)) return std::nullopt;
        strings.push_back(element.get<std::string>());
    }
    return strings;
}

const picojson::object* readObject(const picojson::object& object, const char* key) {
    const auto* value = find(object, key);
    return value && value->is<picojson::object>() ? &value->get<picojson::object>() : nullptr;
}

bool readWeights(const picojson::object& document, jsonManager::AdWeights& weights) {
    const auto* wall = readObject(document, "wall_ad");
    const auto* pop = readObject(document, "pop_ad");
    if (!wall || !pop) return false;
    // "mtburn" occurs in both objects with separate weights, so each is read from its own parent.
    const auto amoad = readInt(*wall, "amoad");
    const auto adcrops = readInt(*wall, "adcrops");
    const auto wallMtburn = readInt(*wall, "mtburn");
    const auto nend = readInt(*pop, "nend");
    const auto imobile = readInt(*pop, "imobile");
    const auto popMtburn = readInt(*pop, "mtburn");
    if (!amoad || !adcrops || !wallMtburn || !nend || !imobile || !popMtburn) return false;
    // The values follow the declaration order of AdWeights. All six are ints, so a changed order
    // would still compile and swap weights unnoticed.
    weights = {*amoad, *adcrops, *wallMtburn, *nend, *imobile, *popMtburn};
    return true;
}

template <typename T>
bool take(std::optional<T>&& read, T& into) {
    // Returning false without touching the target lets readDocument chain the reads with && and
    // stop at the first one that fails.
    if (!read) return false;
    into = std::move(*read);
    return true;
}

// The whole document or nothing: a missing key, a value of the wrong type, a text too long
// for where it is shown, bytes that are not UTF-8 or nesting past the reader's limit reject it.
template <typename Values>
bool readDocument(const std::string& text, Values& values) {
    // The limits are checked before parsing, so the nesting is bounded by the time picojson walks
    // the text, and the character counts later can rely on valid UTF-8.
    if (!engine::JsonLimits::problemWith(text).empty()) return false;
    picojson::value root;
    try {
        // picojson::parse returns its error message, so an empty result means success. A valid
        // JSON text whose root is an array or a plain value is refused as well.
        if (!picojson::parse(root, text).empty() || !root.is<picojson::object>()) return false;
    } catch (const std::exception&) {
        return false;  // the reader throws on a number past the range of a double (1e999)
    }
    const auto& document = root.get<picojson::object>();
    // The chain fills values as it goes, so after a failure they hold part of the document.
    // Callers must discard them when this returns false.
    return take(readString(document, "share_text"), values.shareText) &&
           take(readString(document, "share_url"), values.shareUrl) &&
           take(readInt(document, "tutorial_loop_index"), values.tutorialLoopIndex) &&
           take(readStrings(document, "hint"), values.hints) &&
           take(readStrings(document, "fail_title"), values.failTitles) &&
           take(readStrings(document, "fail_desc"), values.failDescs) &&
           take(readStrings(document, "tutorial"), values.tutorials) &&
           take(readBool(document, "enable"), values.adsEnabled) && readWeights(document, values.adWeights);
}

std::string entry(const std::vector<std::string>& list, int index) {
    // Callers can pass an index past a short or empty list and get an empty text, so a document
    // with fewer entries than the game asks for does no harm here.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
    return list[static_cast<size_t>(index)];
}

// A file:// URL for a folder: absolute, without a trailing slash, unsafe bytes escaped.
std::string fileUrlFor(const std::string& folder) {
    std::error_code ignored;
    // The error_code overload reports a failure through its argument instead of throwing, and an
    // empty folder stands for the working directory.
    std::string path = std::filesystem::absolute(folder.empty() ? "." : folder, ignored).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    static const char* kHex = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace

jsonManager* jsonManager::shareJsonManager() {
    static jsonManager* instance = new jsonManager();
    return instance;
}

bool jsonManager::loadJson(Source origin) {
    // The stored text goes through the same checks as a fresh one, so a damaged copy is refused
    // rather than partly applied.
    const std::string text = store()->getStringForKey(kInitJsonKey, "");
    return load(text.c_str(), origin);
}

bool jsonManager::load(const char* text, Source origin) {
    Values values;
    // A null text is refused here, before it would be turned into a std::string.
    if (!text || !readDocument(text, values)) return false;
    apply(std::move(values), origin);
    // Only the flag is written, not the text; storing the document under kInitJsonKey is left to
    // the caller. The flag follows apply, so it is set only for a document now in use.
    store()->setBoolForKey(kLocalSaveKey, true);
    store()->flush();
    return true;
}

// Reads the document in full and throws the result away, so neither the values in use nor the
// store change.
bool jsonManager::isValidDocument(const std::string& text) {
    Values values;
    return readDocument(text, values);
}

// Every member filled from the document is replaced, so nothing of an earlier document remains.
// The references handed out by the getters stay valid but show the new contents.
void jsonManager::apply(Values&& values, Source origin) {
    shareText_ = std::move(values.shareText);
    shareUrl_ = std::move(values.shareUrl);
    tutorialLoopIndex_ = values.tutorialLoopIndex;
    hints_ = std::move(values.hints);
    failTitles_ = std::move(values.failTitles);
    failDescs_ = std::move(values.failDescs);
    tutorials_ = std::move(values.tutorials);
    adWeights_ = values.adWeights;
    source_ = origin;
    const AdWeights& w = adWeights_;
    // AdManager takes the interstitial weights first and the wall weights second, the reverse of
    // AdWeights, so the fields are passed by name. The weights go in before the switch, so the
    // switch is never turned on with the previous document's weights.
    AdManager::getInstance()->setWeights({w.nend, w.imobile, w.popMtburn, w.amoad, w.adcrops, w.wallMtburn});
    AdManager::getInstance()->setEnabled(values.adsEnabled);
}

bool jsonManager::adsEnabled() const { return AdManager::getInstance()->isEnabled(); }

void jsonManager::setConfigurationHost(const std::string& host) {
    host_ = host;
    while (!host_.empty() && host_.back() == '/') host_.pop_back();
}

std::string jsonManager::configurationHost() const {
    if (!host_.empty()) return host_;
    // The default is worked out on each call, so it follows the resource root in force at that
    // moment.
    return fileUrlFor(engine::FileUtils::getInstance()->getDefaultResourceRootPath());
}

std::string jsonManager::documentUrl() const { return configurationHost() + kDocumentPath; }

std::string jsonManager::hintText(int index) const { return entry(hints_, index); }
std::string jsonManager::tutorialLine(int index) const { return entry(tutorials_, index); }
// Patterns count from 1 and the list from 0: pattern 1 reads entry 0, while pattern 0 asks for
// entry -1 and gets an empty text.
std::string jsonManager::failTitle(int patternNo) const { return entry(failTitles_, patternNo - 1); }
std::string jsonManager::failDesc(int patternNo) const { return entry(failDescs_, patternNo - 1); }
