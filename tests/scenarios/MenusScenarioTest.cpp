// The title's configuration download and the way from the title to a stage, as a player
// starts the game.
#include "ScenarioRun.h"

#include "app/jsonManager.h"

#include "engine/services/UserDefault.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace scenario;

namespace {

// A loopback address where nothing listens, so every download is refused at once.
std::string refusingHost() {
    // The socket is bound but never listens; it serves to find a port number that is free.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0, which asks the system to pick a free one at bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    // Reads back the port the system chose; this has to happen before close, while the socket
    // still has its address.
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    close(listener);
    // The port is stored in network byte order, so ntohs must turn it round before it is printed.
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// Reads the file whole and unchanged, so that the store can later be compared with it character
// for character.
std::string bundledDocument() {
    std::ifstream in(std::string(TAVREL_RESOURCES_DIR) + "/tavrel/json/android.json");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts the alerts raised since launch, answered ones included, so a retry that fails again
// raises the count.
int alertsShown(const picojson::value& dump) {
    int count = 0;
    for (const auto& call : member(dump, "javaCalls").get<picojson::array>()) {
        count += member(call, "method").to_str() == "showAlertView" ? 1 : 0;
    }
    return count;
}

}  // namespace

TEST(MenusScenario, AFirstStartOfflineAsksToRetryAndCancelEndsTheGame) {
    ScenarioRun run;
    // "alert 0" presses the first button and "alert 1" the second. The last dump is due after the
    // cancel, when the game should be gone.
    const std::string script =
        "@scene initScene\n"
        "+0.5 dump first.json\n"
        "+0.1 alert 0\n"
        "+0.5 dump retried.json\n"
        "+0.1 alert 1\n"
        "+2 dump never.json\n";
    // The exit code is 0 although the script's last line is never reached: cancelling is a normal
    // end.
    ASSERT_EQ(run.play(script, {"--config-host", refusingHost()}), 0) << run.errors();
    const auto first = run.json("first.json");
    const auto& modal = member(first, "modal");
    EXPECT_EQ(member(modal, "message").to_str(), "データのダウンロードに失敗しました\n電波状態等を確認してください");
    // The order matters, since the script answers by position: 0 is retry, 1 is cancel.
    EXPECT_EQ(member(modal, "buttons").serialize(), "[\"再試行\",\"キャンセル\"]");
    EXPECT_EQ(member(member(first, "config"), "source").to_str(), "none");
    // No hints are loaded, where the bundled configuration has 12.
    EXPECT_EQ(number(member(first, "config"), "hint"), 0);
    // One alert from the start and one from the failed retry.
    EXPECT_EQ(alertsShown(run.json("retried.json")), 2);
    EXPECT_FALSE(std::filesystem::exists(run.path("never.json"))) << "cancel ends the game";
}

// The window without a system dialog box (SDL's dummy video, like Xvfb): the game's own
// dialog asks, the game waits for the answer, and its last button is still Cancel.
TEST(MenusScenario, AWindowWithoutSystemDialogsAsksInTheGamesOwnDialog) {
    ScenarioRun run;
    {
        // The inner block closes the stream, so the script is completely on disk before the game
        // opens it.
        std::ofstream script(run.path("offline.txt"));
        script << "@scene initScene\n"
                  "+1.5 dump waiting.json\n"
                  "+0.1 back\n"
                  "+3 dump never.json\n";
    }
    // The window run takes its script as a file through --script, next to the refusing host.
    ASSERT_EQ(run.runInWindow({"--script", run.path("offline.txt"), "--config-host", refusingHost()}), 0)
        << run.errors();
    const auto waiting = run.json("waiting.json");
    EXPECT_EQ(member(waiting, "running").to_str(), "initScene");
    EXPECT_EQ(member(member(waiting, "modal"), "kind").to_str(), "alert");
    // Still the first alert a good second later: the game waits and does not ask again by itself.
    EXPECT_EQ(alertsShown(waiting), 1);
    EXPECT_FALSE(std::filesystem::exists(run.path("never.json"))) << "back is the last button: cancel";
}

TEST(MenusScenario, AnOfflineStartAfterASuccessfulOneUsesTheStoredCopySilently) {
    ScenarioRun run;
    const std::string document = bundledDocument();
    // Leaves what an earlier successful start would have: the document and the flag that goes with
    // it. Both are written before the game is launched.
    run.seedStore([&document] {
        engine::UserDefault::getInstance()->setStringForKey(jsonManager::kInitJsonKey, document);
        engine::UserDefault::getInstance()->setBoolForKey(jsonManager::kLocalSaveKey, true);
    });
    // The script answers no alert on its way to the stage, so the start must get past the failed
    // download alone.
    ASSERT_EQ(run.play(toStage() + "+0.5 dump stage.json\n", {"--config-host", refusingHost()}), 0) << run.errors();
    const auto stage = run.json("stage.json");
    EXPECT_TRUE(member(stage, "modal").is<picojson::null>());
    EXPECT_EQ(alertsShown(stage), 0);
    EXPECT_EQ(member(member(stage, "config"), "source").to_str(), "stored");
    // The failed download has not overwritten or emptied the stored copy.
    EXPECT_EQ(member(member(stage, "store"), "init_json").to_str(), document);
}

TEST(MenusScenario, AReturningPlayerReachesAHardStageWithTheBundledConfiguration) {
    ScenarioRun run;
    // The hard page opens after a normal clear, so without this seed toStage(true) would have no
    // hard stage to go to.
    run.seedNormalModeCleared();
    ASSERT_EQ(run.play(toStage(true) + "+0.5 dump stage.json\n"), 0) << run.errors();
    const auto stage = run.json("stage.json");
    EXPECT_EQ(member(stage, "scenes").serialize(), "[\"initScene\",\"StageSelectScene\",\"stageScene\"]");
    EXPECT_EQ(number(member(stage, "appCommon"), "hardMode"), 1);
    // The first hard play in a fresh data folder, so the stored count goes from nothing to 1.
    EXPECT_EQ(number(member(stage, "store"), "PLAYCOUNT_HARD_MODE"), 1);
    const auto& config = member(stage, "config");
    // No host is given here, and the bundled document still counts as a download, not as a stored
    // copy.
    EXPECT_EQ(member(config, "source").to_str(), "download");
    EXPECT_EQ(member(config, "shareUrl").to_str(), "https://tavrel.example.com/");
    EXPECT_EQ(number(config, "tutorialLoopIndex"), 2);
    EXPECT_TRUE(member(config, "adsEnabled").get<bool>());
    // These are list lengths: one entry for each of the twelve failure patterns, pattern n at
    // index n - 1.
    for (const char* list : {"hint", "failTitle", "failDesc"}) EXPECT_EQ(number(config, list), 12) << list;
    EXPECT_EQ(number(config, "tutorial"), 6);
    bool reported = false;
    for (const auto& call : member(stage, "javaCalls").get<picojson::array>()) {
        // Other calls surround this one, so a single match anywhere in the list is enough. The
        // count travels as text, hence the quotes around 1.
        reported |= member(call, "method").to_str() == "sendTracker" &&
                    member(call, "args").serialize() == "[\"playcount\",\"hard\",\"1\"]";
    }
    EXPECT_TRUE(reported);
}
