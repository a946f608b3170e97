/*
 * Checks how AdSettings::load treats settings files: good, malformed, oversized, missing, or not
 * files at all. Each case puts something on disk, loads it and looks at the error text, which is
 * empty on success, and in the first test also at the identifiers.
 */
#include "AdSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using tavrel::AdSettings;

namespace {

// The process id keeps test runs side by side from sharing a file. The unnamed stream closes at
// the end of its statement, so the text is on disk before the path is returned.
std::filesystem::path writeSettings(const std::string& text) {
    const auto file = std::filesystem::temp_directory_path() / ("tavrel-ads-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    return file;
}

}  // namespace

// Each text is meant to meet one limit alone. The 60000 braces stay under 65536 bytes, so depth
// rejects them, while 70000 spaces and "{}" make 70002 bytes and fail on size.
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
        {"{\"nend_spot_id\": 1e999}", false, "not a JSON object"},
        {std::string(60000, '{'), false, "nests deeper than 64 levels"},
        {"{\"x\":" + std::string(5000, '[') + "{\"a\":" + std::string(5000, ']'), false, "nests deeper than 64 levels"},
        {"{\"nend_spot_id\": \"\xff\xfe\"}", false, "not valid UTF-8"},
        {std::string(70000, ' ') + "{}", false, "larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = writeSettings(c.text);
        const AdSettings::Result result = AdSettings::load(file);
        // Removed before the checks, so a failing one leaves nothing behind; the next case writes
        // the same path again.
        std::filesystem::remove(file);
        EXPECT_EQ(result.error.empty(), c.ok) << result.error;
        // For good files the expected part is empty, and an empty string is found in any text.
        EXPECT_NE(result.error.find(c.mentioned), std::string::npos);
        EXPECT_EQ(result.error.find("98765x"), std::string::npos) << "never the value";
        // The bare "{}" is two characters long and sets no identifiers, so it is left out here.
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

// Opening a FIFO would wait for a writer for ever, and a device never ends.
TEST(AdSettings, OnlyARegularFileIsRead) {
    const auto folder = std::filesystem::temp_directory_path() / ("tavrel-ads-kinds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto fifo = folder / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto toZero = folder / "zero.json";
    // A link reaches a device without the privileges that creating one would need.
    std::filesystem::create_symlink("/dev/zero", toZero);
    // The folder itself serves as the third kind, a directory.
    for (const auto& file : {fifo, toZero, folder}) {
        SCOPED_TRACE(file.string());
        const AdSettings::Result result = AdSettings::load(file);
        EXPECT_NE(result.error.find("is not a regular file"), std::string::npos) << result.error;
    }
    // This deletes the link, not the device it points to.
    std::filesystem::remove_all(folder);
}
