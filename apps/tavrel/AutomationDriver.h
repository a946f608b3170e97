#pragma once

#include "Options.h"
#include "ScriptPlayer.h"
#include "ScriptTarget.h"
#include "StateDump.h"

#include "Platform.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace java {
class DesktopJavaBridge;
}

namespace tavrel {

// Runs the automation of one run: the script, the --shot screenshots, --until and the end
// of a scripted run, and the dump at exit. The platform loop calls beforeFrame ahead of
// every frame and stops when it returns false.
class AutomationDriver : public ScriptTarget {
public:
    static constexpr int kExitTimedOut = 3;
    // A headless run ends this long after its script's last line.
    static constexpr double kTailSeconds = 1.0;

    struct Settings {
        std::optional<Script> script;
        std::optional<double> until;
        std::vector<Options::Shot> shots;
        std::optional<std::string> dumpFile;
        std::optional<Options::Frames> frames;
        // Ends the run once the script is done (headless); a window keeps going.
        bool endAfterScript = true;
    };

    AutomationDriver(Settings settings, platform::Platform& platform, const StateDump& dump,
                     java::DesktopJavaBridge& bridge);

    // Feeds what is due before the next frame; false when the run is over.
    bool beforeFrame();
    // Writes the --dump file and reports what was not done; returns the exit code.
    int finish();
    // Whether a shot, a frame or a dump could not be written (each told once as it failed).
    bool lostOutput() const { return lostOutput_; }

    // ScriptTarget
    void touch(TouchPhase phase, int id, float x, float y) override;
    void acceleration(double x, double y, double z) override;
    void enterBackground() override;
    void enterForeground() override;
    void backKey() override;
    void saveShot(const std::string& file) override;
    void saveDump(const std::string& file) override;
    void answerAlert(int button) override;
    void recordItem(int itemNumber) override;
    void quit() override;
    bool showsScene(const std::string& className) override;
    bool showsNode(const std::string& className) override;

private:
    // The pictures that could not be written, as the workers that write them found them.
    struct LostPicture {
        std::string file;
        std::string failure;  // "PATH: REASON"
        bool isFrame = false;
    };
    struct LostPictures {
        std::mutex mutex;
        std::vector<LostPicture> pictures;
    };

    void takeDueShots(double now);
    void saveDueFrame();
    // Hands the frame to the platform's writer; `isFrame` for a --frames picture.
    void savePicture(const std::string& file, bool isFrame);
    // Tells each lost shot, and the first lost frame (no frame is saved after it).
    void reportLostPictures();
    bool runIsOver(double now) const;

    Settings settings_;
    platform::Platform& platform_;
    const StateDump& dump_;
    java::DesktopJavaBridge& bridge_;
    std::unique_ptr<ScriptPlayer> player_;
    std::vector<std::string> shotsAwaitingAFrame_;
    bool quit_ = false;
    uint64_t framesSeen_ = 0;  // frames --frames has looked at
    std::shared_ptr<LostPictures> lostPictures_ = std::make_shared<LostPictures>();
    std::set<std::string> lostFiles_;  // every picture reported lost so far
    bool framesLost_ = false;
    bool lostOutput_ = false;
};

}  // namespace tavrel
