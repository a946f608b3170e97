/*
 * Checks how an answer list is read from a plist, which inputs are rejected, and which picture
 * recipes come out of it. The helpers build the XML text and write it to a temporary file, since
 * AnswerList::read takes a path. The last test reads the real resource file instead, so editing
 * that file can make it fail.
 */
#include "AnswerList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace fs = std::filesystem;
using contentgen::AnswerList;

namespace {

// Builds nested plist arrays, one inner array per list. An empty inner list still produces an
// element, and an empty outer list an array without elements; the rejection cases need both forms.
std::string arrays(const std::vector<std::vector<int>>& lists) {
    std::string out = "<array>";
    for (const auto& list : lists) {
        out += "<array>";
        for (int v : list) out += "<integer>" + std::to_string(v) + "</integer>";
        out += "</array>";
    }
    return out + "</array>";
}

// The body lands inside the top-level dict, so callers pass key and value pairs. The stream is a
// temporary that closes at the end of its statement, so the file is complete before its path is
// returned.
std::string writePlist(const std::string& body) {
    // Test cases run as parallel processes, each counting from 1: the process id keeps
    // their files apart.
    static int counter = 0;
    fs::path path = fs::temp_directory_path() /
                    ("answerlist_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".plist");
    std::ofstream(path) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" << body << "</dict></plist>";
    return path.string();
}

std::string both(const std::vector<std::vector<int>>& m1, const std::vector<std::vector<int>>& m2) {
    return "<key>Mystery1</key>" + arrays(m1) + "<key>Mystery2</key>" + arrays(m2);
}

}  // namespace

TEST(AnswerList, PicturesFollowTheAnswersOneForOne) {
    AnswerList list = AnswerList::read(writePlist(both({{2, 0, 1}, {1, 1}}, {{0, 4, 8}})));
    ASSERT_EQ(list.buttonSequences.size(), 2u);
    auto recipes = list.pictureRecipes();
    // Two button sequences plus one square set give three recipes. This must be an ASSERT, because
    // the lines below index into the vector.
    ASSERT_EQ(recipes.size(), 3u);
    // Hints count from 1, maps from 0, each carrying exactly its element's numbers.
    EXPECT_EQ(recipes[0].filePath(), "ui_escape/event1/closeup2_laputa_hint1@2x.png");
    EXPECT_EQ(recipes[0].params.str("values"), "2,0,1");
    EXPECT_EQ(recipes[1].filePath(), "ui_escape/event1/closeup2_laputa_hint2@2x.png");
    EXPECT_EQ(recipes[1].params.str("values"), "1,1");
    EXPECT_EQ(recipes[2].filePath(), "ui_escape/event2/closeup1_map_0@2x.png");
    EXPECT_EQ(recipes[2].params.str("values"), "0,4,8");
}

TEST(AnswerList, RejectsAnswersNoPlayerCouldEnter) {
    struct Case {
        const char* what;
        std::string body;
        const char* reason;
    };
    // The reason is matched as a substring of the message. Element numbers count from 0, so the
    // empty list after {0, 1} is reported as element 1.
    const Case cases[] = {
        {"no Mystery2", "<key>Mystery1</key>" + arrays({{0}}), "Mystery2 missing"},
        {"empty sequence", both({{0, 1}, {}}, {{1}}), "Mystery1 element 1 is empty"},
        {"button out of range", both({{0, 3}}, {{1}}), "buttons are 0 to 2"},
        {"square out of range", both({{0}}, {{2, 9}}), "squares are 0 to 8"},
        {"unsorted squares", both({{0}}, {{4, 2}}), "not strictly ascending"},
        {"repeated square", both({{0}}, {{4, 4}}), "not strictly ascending"},
        {"no sequences", both({}, {{1}}), "Mystery1 is empty"},
    };
    for (const auto& c : cases) {
        try {
            AnswerList::read(writePlist(c.body));
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(AnswerList, TheShippedListIsValidAndHasFourOfEach) {
    AnswerList list = AnswerList::read(std::string(TAVREL_SOURCE_DIR) + "/Resources/answerList.plist");
    // These are minimums, so longer lists pass too. An invalid file fails the test earlier,
    // through the exception from read.
    EXPECT_GE(list.buttonSequences.size(), 4u);
    EXPECT_GE(list.squareSets.size(), 4u);
}
