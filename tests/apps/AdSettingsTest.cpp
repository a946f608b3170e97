/*
 * Feeds small JSON texts to AdSettings::load through a temporary file and checks the identifiers
 * and the error text. An error may name the key at fault but must not repeat its value.
 */
#include "AdSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using tavrel::AdSettings;

namespace {

// Each case overwrites the same file, named by process id so that parallel runs stay apart. The
// temporary stream closes at the end of its statement, so the text is on disk before the path is
// returned.
std::filesystem::path writeSettings(const std::string& text) {
    const auto file = std::filesystem::temp_directory_path() / ("tavrel-ads-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    return file;
}

}  // namespace

TEST(AdSettings, ReadsTheIdentifiersAndNamesOnlyTheKeyOfABadOne) {
    const std::string key(40, 'c');
    const struct {
        std::string text;
        bool ok;
        std::string mentioned;  // part of the error
    } cases[] = {
        {R"({"imobile_publisher_id": "12345", "imobile_media_id": "123456", "imobile_spot_id": "654321",
             "nend_api_key": ")" +
             key + R"(", "nend_spot_id": "111111", "other": 1})",
         true, ""},
        {"{}", true, ""},
        {"[1, 2]", false, "not a JSON object"},
        {"{\"nend_spot_id\": 123456}", false, "\"nend_spot_id\" is not a string"},
        {"{\"imobile_spot_id\": \"98765x\"}", false, "\"imobile_spot_id\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = writeSettings(c.text);
        const AdSettings::Result result = AdSettings::load(file);
        std::filesystem::remove(file);
        EXPECT_EQ(result.error.empty(), c.ok) << result.error;
        // For good cases the expected part is empty, which is found in any string, so this check
        // only bites on errors.
        EXPECT_NE(result.error.find(c.mentioned), std::string::npos);
        EXPECT_EQ(result.error.find("98765x"), std::string::npos) << "never the value";
        // The length test leaves out "{}", which is valid but holds no identifiers.
        if (c.ok && c.text.size() > 2) {
            EXPECT_EQ(result.identifiers.nendApiKey, key);
            EXPECT_EQ(result.identifiers.imobileSpotId, "654321");
        }
        if (!c.ok) {
            EXPECT_TRUE(result.identifiers.nendSpotId.empty()) << "nothing used from a bad file";
        }
    }
    EXPECT_TRUE(AdSettings::load("/no/such/ad-networks.json").error.empty()) << "no file: no identifiers, no error";
}
