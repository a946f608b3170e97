// The default configuration document: every key the game requires, with the JSON type it
// reads it as, and every character of its texts drawable in the game's TTF.
#include <gtest/gtest.h>
#include <picojson.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fstream>
#include <sstream>

#include "Utf8.h"

namespace {

// A parse failure is only an EXPECT, so the value is still returned to the caller. Both tests
// therefore assert that it is an object before they look up a key. A missing file leaves the text
// empty, which picojson also reports as a parse error.
picojson::value loadDocument() {
    std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
    std::ostringstream text;
    text << in.rdbuf();
    picojson::value doc;
    std::string error = picojson::parse(doc, text.str());
    EXPECT_TRUE(error.empty()) << error;
    return doc;
}

// Collects share_text and the items of the four lists, leaving out share_url. The lists are read
// without a type check, and picojson raises an error when a value is not the array asked for.
std::vector<std::string> texts(const picojson::value& doc) {
    std::vector<std::string> all = {doc.get("share_text").to_str()};
    for (const char* list : {"hint", "fail_title", "fail_desc", "tutorial"})
        for (const auto& item : doc.get(list).get<picojson::array>()) all.push_back(item.to_str());
    return all;
}

}  // namespace

TEST(ConfigDocument, HoldsEveryRequiredKeyWithItsType) {
    picojson::value doc = loadDocument();
    ASSERT_TRUE(doc.is<picojson::object>());
    EXPECT_TRUE(doc.get("share_text").is<std::string>());
    EXPECT_TRUE(doc.get("share_url").is<std::string>());
    EXPECT_TRUE(doc.get("enable").is<bool>());
    // ASSERT rather than EXPECT, because the value is read as a double further down. picojson
    // answers is<double>() with true for whole numbers too.
    ASSERT_TRUE(doc.get("tutorial_loop_index").is<double>());

    // Equal bounds demand an exact count, so 11 or 13 hints fail, while the tutorial may hold 5 to
    // 20 lines.
    struct List {
        const char* key;
        std::size_t minCount, maxCount;
    } lists[] = {{"hint", 12, 12}, {"fail_title", 12, 12}, {"fail_desc", 12, 12}, {"tutorial", 5, 20}};
    for (const auto& list : lists) {
        const picojson::value& v = doc.get(list.key);
        ASSERT_TRUE(v.is<picojson::array>()) << list.key;
        const auto& items = v.get<picojson::array>();
        EXPECT_GE(items.size(), list.minCount) << list.key;
        EXPECT_LE(items.size(), list.maxCount) << list.key;
        for (const auto& item : items) {
            EXPECT_TRUE(item.is<std::string>()) << list.key;
            EXPECT_FALSE(item.to_str().empty()) << list.key;
        }
    }

    // The escape tutorial loops back to a line it shows, never to the failure line at the end.
    int loop = static_cast<int>(doc.get("tutorial_loop_index").get<double>());
    int lines = static_cast<int>(doc.get("tutorial").get<picojson::array>().size());
    EXPECT_GE(loop, 1);
    EXPECT_LT(loop, lines);

    struct Weights {
        const char* key;
        std::vector<const char*> networks;
    } weights[] = {{"wall_ad", {"amoad", "adcrops", "mtburn"}}, {"pop_ad", {"nend", "imobile", "mtburn"}}};
    for (const auto& w : weights) {
        ASSERT_TRUE(doc.get(w.key).is<picojson::object>()) << w.key;
        for (const char* network : w.networks) {
            // Looking up an absent key in a picojson object gives a null value, so a missing
            // network fails the type check below, which names it.
            const picojson::value& n = doc.get(w.key).get(network);
            ASSERT_TRUE(n.is<double>()) << w.key << "." << network;
            EXPECT_GE(n.get<double>(), 1.0) << "a network drawn from an empty range";
        }
    }
}

TEST(ConfigDocument, EveryCharacterHasAGlyphInTheGameFont) {
    picojson::value doc = loadDocument();
    ASSERT_TRUE(doc.is<picojson::object>());
    FT_Library library;
    FT_Face face;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(
        FT_New_Face(library, (std::string(TAVREL_RESOURCES_DIR) + "/fonts/FOT-KurokaneStd-EB.ttf").c_str(), 0, &face),
        0);
    for (const std::string& text : texts(doc)) {
        // Checks whole code points, not bytes, since FreeType looks up glyphs by character code.
        for (uint32_t cp : contentgen::utf8CodePoints(text)) {
            // A newline breaks the line and is never drawn, so it needs no glyph.
            if (cp == '\n') continue;
            // Index 0 is FreeType's answer for a character the face does not map. EXPECT lets the
            // loop go on, so one run lists all the missing characters.
            EXPECT_NE(FT_Get_Char_Index(face, cp), 0u) << "U+" << std::hex << cp << " in " << text;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
