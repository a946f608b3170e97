#include "AutomationDriver.h"

#include "ClassName.h"
#include "OutputFile.h"

#include "DesktopJavaBridge.h"
#include "items/itemPickup.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/InputQueue.h"
#include "engine/ui/MessageBoxDialog.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace tavrel {

namespace {

// Frame times are multiples of 1/60; "at 12.3" must not slip a frame on rounding.
constexpr double kTimeSlack = 1e-6;

engine::TouchPhase enginePhase(ScriptTarget::TouchPhase phase) {
    switch (phase) {
    case ScriptTarget::TouchPhase::Began: return engine::TouchPhase::BEGAN;
    case ScriptTarget::TouchPhase::Moved: return engine::TouchPhase::MOVED;
    case ScriptTarget::TouchPhase::Ended: return engine::TouchPhase::ENDED;
    case ScriptTarget::TouchPhase::Cancelled: return engine::TouchPhase::CANCELLED;
    }
    return engine::TouchPhase::CANCELLED;
}

// Invisible or scaled to nothing: neither the node nor anything below it can be seen.
bool isShown(const engine::Node& node) {
    return node.isVisible() && node.getScaleX() != 0.0f && node.getScaleY() != 0.0f;
}

// Searches depth first and stops at the first match. A hidden node ends the search of its whole
// branch, so a visible child below an invisible parent does not count.
bool holdsShownNode(const engine::Node& node, const std::string& className) {
    if (!isShown(node)) {
        return false;
    }
    if (classNameOf(node) == className) {
        return true;
    }
    for (const engine::Node* child : node.getChildren()) {
        if (holdsShownNode(*child, className)) {
            return true;
        }
    }
    return false;
}

}  // namespace

AutomationDriver::AutomationDriver(Settings settings, platform::Platform& platform, const StateDump& dump,
                                   java::DesktopJavaBridge& bridge)
    : settings_(std::move(settings)), platform_(platform), dump_(dump), bridge_(bridge) {
    if (settings_.script) {
        player_ = std::make_unique<ScriptPlayer>(*settings_.script, *this);
    }
    std::stable_sort(settings_.shots.begin(), settings_.shots.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
}

bool AutomationDriver::beforeFrame() {
    const double now = platform_.getTime();
    reportLostPictures();
    takeDueShots(now);
    saveDueFrame();
    if (player_) {
        player_->runFrame(static_cast<long>(platform_.getFrameCount()), now);
        if (player_->timeout()) {
            return false;
        }
    }
    return !runIsOver(now);
}

// A shot at T is the frame the run had drawn when its virtual time reached T; at 0 that is
// the first frame.
void AutomationDriver::takeDueShots(double now) {
    if (platform_.getFrameCount() == 0) {
        return;
    }
    for (const auto& file : shotsAwaitingAFrame_) {
        saveShot(file);
    }
    shotsAwaitingAFrame_.clear();
    auto& shots = settings_.shots;
    while (!shots.empty() && shots.front().time <= now + kTimeSlack) {
        saveShot(shots.front().file);
        shots.erase(shots.begin());
    }
}

// Frame n (from 0) is saved when n is a multiple of N, as DIR/frame-<n, six digits or more>.png.
void AutomationDriver::saveDueFrame() {
    if (!settings_.frames || framesLost_ || platform_.getFrameCount() <= framesSeen_) {
        return;
    }
    framesSeen_ = platform_.getFrameCount();
    const uint64_t frame = framesSeen_ - 1;
    if (frame % settings_.frames->every != 0) {
        return;
    }
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(frame));
    savePicture((std::filesystem::path(settings_.frames->folder) / name).string(), true);
}

// The checks go by priority: a quit ends the run at once, and a set end time then decides alone,
// even if the script finished earlier or is still running. Without either, a run that does not end
// after its script goes on, and one with no script lasts kTailSeconds. Otherwise a script whose
// last activity was at 4.0 s ends the run at 5.0 s.
bool AutomationDriver::runIsOver(double now) const {
    if (quit_) {
        return true;
    }
    if (settings_.until) {
        return now + kTimeSlack >= *settings_.until;
    }
    if (!settings_.endAfterScript) {
        return false;
    }
    if (!player_) {
        return now + kTimeSlack >= kTailSeconds;
    }
    return player_->finished() && now + kTimeSlack >= player_->lastActivity() + kTailSeconds;
}

// The frames are one output: the first that cannot be written is told, and ends them.
void AutomationDriver::reportLostPictures() {
    std::vector<LostPicture> lost;
    {
        std::lock_guard<std::mutex> lock(lostPictures_->mutex);
        lost.swap(lostPictures_->pictures);
    }
    for (const LostPicture& picture : lost) {
        lostOutput_ = true;
        lostFiles_.insert(picture.file);
        if (!picture.isFrame) {
            std::cerr << "tavrel: cannot write the shot " + picture.failure + "\n";
        } else if (!framesLost_) {
            framesLost_ = true;
            std::cerr << "tavrel: cannot write the frames " + picture.failure + "; no more frames are saved\n";
        }
    }
}

int AutomationDriver::finish() {
    saveDueFrame();  // the frame the run ended on
    const std::vector<std::string> failed = platform_.finishWriting();
    reportLostPictures();
    // The others failed before their sink, in the encoder.
    for (const auto& name : failed) {
        if (lostFiles_.insert(name).second) {
            lostOutput_ = true;
            std::cerr << "tavrel: cannot write " + name + ": the picture could not be encoded\n";
        }
    }
    if (player_ && player_->timeout()) {
        std::cerr << "tavrel: script: " << *player_->timeout() << "\n";
    }
    std::vector<std::string> missed = shotsAwaitingAFrame_;
    for (const auto& shot : settings_.shots) {
        missed.push_back(shot.file);
    }
    for (const auto& file : missed) {
        std::cerr << "tavrel: no shot " << file << ": the run ended at " << platform_.getTime() << " s"
                  << (platform_.getFrameCount() == 0 ? ", before its first frame" : "") << "\n";
    }
    if (settings_.dumpFile) {
        saveDump(*settings_.dumpFile);
    }
    return player_ && player_->timeout() ? kExitTimedOut : 0;
}

void AutomationDriver::touch(TouchPhase phase, int id, float x, float y) {
    platform_.getInputQueue().pushTouch(enginePhase(phase), id, engine::Vec2(x, y));
}

void AutomationDriver::acceleration(double x, double y, double z) {
    platform_.getInputQueue().pushAcceleration({x, y, z, platform_.getTime()});
}

// Lines that run game code between frames: the frame as it ended is drawn first, so a
// shot after them in the same frame shows it as it did when every frame was drawn.
void AutomationDriver::enterBackground() {
    platform_.drawPendingFrame();
    platform_.enterBackground();
}

void AutomationDriver::enterForeground() {
    platform_.drawPendingFrame();
    platform_.enterForeground();
}

void AutomationDriver::backKey() {
    auto& input = platform_.getInputQueue();
    input.pushKey(engine::KeyCode::KEY_BACK, true);
    input.pushKey(engine::KeyCode::KEY_BACK, false);
}

void AutomationDriver::saveShot(const std::string& file) {
    if (platform_.getFrameCount() == 0) {
        shotsAwaitingAFrame_.push_back(file);
        return;
    }
    savePicture(file, false);
}

void AutomationDriver::savePicture(const std::string& file, bool isFrame) {
    // Written on the platform's worker; what fails there is told from here, before a frame.
    auto sink = [file, isFrame, lost = lostPictures_](const std::vector<uint8_t>& png) {
        OutputFile out(file);
        if (out.write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size())) && out.close()) {
            return true;
        }
        std::lock_guard<std::mutex> lock(lost->mutex);
        lost->pictures.push_back({file, out.failure(), isFrame});
        return false;
    };
    if (!platform_.saveFrameInBackground(file, std::move(sink))) {
        lostOutput_ = true;
        std::cerr << "tavrel: cannot write the " << (isFrame ? "frames " : "shot ") << file
                  << ": there is no frame to save\n";
    }
}

void AutomationDriver::saveDump(const std::string& file) {
    if (!dump_.write(file)) lostOutput_ = true;
}

// The Java side's alert first; without one, the engine's own dialog on top (the title's quit
// question, a message box) is answered as a tap on that button would.
void AutomationDriver::answerAlert(int button) {
    platform_.drawPendingFrame();
    if (bridge_.openAlert()) {
        bridge_.answerAlert(button);
        return;
    }
    engine::MessageBoxDialog* dialog = engine::MessageBoxDialog::getCurrent();
    if (dialog && button < dialog->getButtonCount()) dialog->choose(button);
}

// The testing aid takes the item as the game does, from the middle of the screen.
void AutomationDriver::recordItem(int itemNumber) {
    platform_.drawPendingFrame();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (!itemPickup::take(itemNumber, engine::Vec2(screen.width / 2.0f, screen.height / 2.0f))) {
        std::cerr << "tavrel: script: there is no item " << itemNumber << " (items are 1 to 12)\n";
    }
}

void AutomationDriver::quit() { quit_ = true; }

bool AutomationDriver::showsScene(const std::string& className) {
    const auto* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    // During a transition no scene counts as shown, so a script waiting for one goes on only after
    // the change is complete.
    if (!scene || director->isInTransition()) {
        return false;
    }
    // Either name matches: that of the screen the scene holds or that of the scene object itself.
    return screenClassOf(*scene) == className || classNameOf(*scene) == className;
}

bool AutomationDriver::showsNode(const std::string& className) {
    const auto* director = engine::Director::getInstance();
    const engine::Scene* scene = director->getRunningScene();
    return scene && !director->isInTransition() && holdsShownNode(*scene, className);
}

}  // namespace tavrel
