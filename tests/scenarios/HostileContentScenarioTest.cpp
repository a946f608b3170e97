// The whole game against content and settings that lie: documents nested past any reader's
// stack, texts that are not UTF-8 or far too long, a settings file that is a FIFO, pictures
// of another format under a PNG's name. Each run starts, stays within its limits, says why
// and ends normally.
#include "ScenarioRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using namespace scenario;

namespace {

std::string bundledDocument() {
    std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The bundled document with `text` as the first failure description.
std::string withFirstDescription(const std::string& text) {
    std::string document = bundledDocument();
    const size_t list = document.find('[', document.find("\"fail_desc\""));
    return document.insert(document.find('"', list) + 1, text);
}

// A configuration host of one document, as a file:// folder inside the run's own.
std::string hostServing(const ScenarioRun& run, const std::string& document) {
    const auto folder = run.dir() / "host";
    std::filesystem::create_directories(folder / "tavrel/json");
    std::ofstream(folder / "tavrel/json/android.json", std::ios::binary) << document;
    return "file://" + folder.string();
}

}  // namespace

TEST(HostileContentScenario, ABadDocumentOrSettingsFileIsRefusedAndTheTitleAsksToRetry) {
    struct Case {
        const char* what;
        std::string document;
    };
    const Case cases[] = {
        {"objects nested 20000 deep", repeated("{\"a\":", 20000) + "0" + repeated("}", 20000)},
        {"a description that is not UTF-8", withFirstDescription("\xff\xfe")},
        {"a description of 330000 characters", withFirstDescription(std::string(330000, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenarioRun run;
        std::filesystem::create_directories(run.dataDir());
        // Opening a FIFO for reading would wait for a writer that never comes.
        ASSERT_EQ(::mkfifo((run.dataDir() / "ad-networks.json").c_str(), 0600), 0);
        ASSERT_EQ(
            run.run({"--config-host", hostServing(run, c.document), "--until", "3", "--dump", run.path("end.json")}), 0)
            << run.errors();
        const auto end = run.json("end.json");
        EXPECT_EQ(member(member(end, "config"), "source").get<std::string>(), "none");
        EXPECT_EQ(member(member(end, "modal"), "kind").get<std::string>(), "alert");
        EXPECT_NE(run.errors().find("ad-networks.json is not a regular file"), std::string::npos) << run.errors();
    }
}

// A copy of the content whose title illustration is a GIF declaring 65522x65531 under its
// PNG name: the title shows without it, and nothing tries to make room for its pixels.
TEST(HostileContentScenario, APictureOfAnotherFormatIsNotDecoded) {
    ScenarioRun run;
    const std::filesystem::path original(TAVREL_RESOURCES_DIR);
    const auto content = run.dir() / "content";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(original)) {
        const auto target = content / std::filesystem::relative(entry.path(), original);
        if (entry.is_directory())
            std::filesystem::create_directories(target);
        else
            std::filesystem::create_symlink(entry.path(), target);
    }
    const auto illustration = content / "ui_top/top_illust.png";
    ASSERT_TRUE(std::filesystem::remove(illustration));
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 0xF2, 0xFF, 0xFB, 0xFF, 0, 0,
                                 0,   ',', 0,   0,   0,   0,   0xF2, 0xFF, 0xFB, 0xFF, 0, ';'};
    std::ofstream(illustration, std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);

    ASSERT_EQ(run.run({"--resources", content.string(), "--until", "3", "--dump", run.path("end.json")}), 0)
        << run.errors();
    EXPECT_NE(run.errors().find("top_illust.png\" is not decoded: it is not a PNG image"), std::string::npos)
        << run.errors();
    const auto end = run.json("end.json");
    EXPECT_EQ(member(member(end, "config"), "source").get<std::string>(), "download") << "the title still loads";
}
