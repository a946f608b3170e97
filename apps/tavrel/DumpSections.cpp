/*
 * Turns the current state of the engine and the Java bridge into named JSON sections of a dump.
 * Two functions register one callable per section, and each callable reads the live objects when
 * it runs, so it reports that moment and not the moment of registration. The running, tree and
 * modal sections become JSON null when there is nothing to show.
 */
#include "DumpSections.h"
#include "DecimalText.h"

#include "ClassName.h"
#include "JsonText.h"
#include "MusicLoopTracker.h"
#include "NodeTreeDump.h"

#include "DesktopJavaBridge.h"
#include "JavaCallJson.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/MessageBoxDialog.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tavrel {

namespace {

// Picks the JSON type from the entry's declared type. Text counts as a number only if parsing
// consumes it whole: "12" becomes 12, while "12abc" stops at the a and stays a string, as does an
// empty value.
picojson::value storedValue(const engine::UserDefault::Entry& entry) {
    if (entry.type == "integer" || entry.type == "float" || entry.type == "double") {
        double number = 0;
        const char* end = entry.value.data() + entry.value.size();
        const auto [ptr, error] = parseDecimal(entry.value.data(), end, number);
        // A number JSON cannot hold is shown as the text the store holds.
        if (error == std::errc() && ptr == end && std::isfinite(number)) {
            return picojson::value(number);
        }
    }
    if (entry.type == "bool") {
        // Only "0" and "false" read as false; any other text, even an empty one, is true.
        return picojson::value(entry.value != "0" && entry.value != "false");
    }
    return picojson::value(entry.value);
}

picojson::value store() {
    picojson::object object;
    for (const auto& entry : engine::UserDefault::getInstance()->getAllEntries()) {
        // The object is a map, so a key met twice keeps its last entry, and the order is by key
        // and not that of the store.
        object[entry.key] = storedValue(entry);
    }
    return picojson::value(std::move(object));
}

picojson::value scenes() {
    picojson::array names;
    for (const engine::Scene* scene : engine::Director::getInstance()->getSceneStack()) {
        names.push_back(picojson::value(screenClassOf(*scene)));
    }
    return picojson::value(std::move(names));
}

picojson::value runningScene() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? picojson::value(screenClassOf(*scene)) : picojson::value();
}

picojson::value tree() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? nodeTreeToJson(*scene) : picojson::value();
}

picojson::value music(const MusicLoopTracker* tracker) {
    const auto* audio = engine::AudioEngine::getInstance();
    picojson::object object;
    const std::string& file = audio->getCurrentBackgroundMusic();
    // With no current music the file is null, not an empty string.
    object["file"] = file.empty() ? picojson::value() : picojson::value(file);
    object["playing"] = picojson::value(audio->isBackgroundMusicPlaying());
    object["volume"] = jsonNumber(audio->getBackgroundMusicVolume());
    // Whether the music loops comes from the tracker, not from the audio engine; without a tracker
    // it is reported as false.
    object["loop"] = picojson::value(tracker && tracker->musicLoops());
    return picojson::value(std::move(object));
}

picojson::value effects() {
    picojson::array files;
    for (const auto& file : engine::AudioEngine::getInstance()->getEffectHistory()) {
        files.push_back(picojson::value(file));
    }
    return picojson::value(std::move(files));
}

picojson::value alert(const java::DesktopJavaBridge::Alert& open) {
    picojson::array buttons;
    const std::string* labels[] = {&open.button1, &open.button2};
    // There are two labels, so the count is capped: a buttonCount of 3 would otherwise read past
    // the array, and 0 gives an empty list.
    for (int i = 0; i < open.buttonCount && i < 2; ++i) {
        buttons.push_back(picojson::value(*labels[i]));
    }
    picojson::object object;
    object["kind"] = picojson::value("alert");
    object["title"] = picojson::value(open.title);
    object["message"] = picojson::value(open.message);
    object["buttons"] = picojson::value(std::move(buttons));
    object["id"] = picojson::value(static_cast<double>(open.id));
    // In a window without a system dialog (Xvfb, a browser) the engine's own dialog asks.
    if (engine::MessageBoxDialog::getCurrent()) object["inGameDialog"] = picojson::value(true);
    return picojson::value(std::move(object));
}

picojson::object buttonArea(const engine::Rect& area) {
    picojson::object button;
    button["x"] = jsonNumber(area.origin.x);
    button["y"] = jsonNumber(area.origin.y);
    button["width"] = jsonNumber(area.size.width);
    button["height"] = jsonNumber(area.size.height);
    return button;
}

// Unlike an alert, the engine's own dialog is reported with the rectangle of each button, so a
// reader of the dump can tell where to press. The OK button's rectangle is given apart, without a
// label.
picojson::value messageBox(const engine::MessageBoxDialog& box) {
    picojson::array buttons;
    for (int i = 0; i < box.getButtonCount(); ++i) {
        picojson::object button = buttonArea(box.getButtonRect(i));
        button["label"] = picojson::value(box.getButtonLabel(i));
        buttons.push_back(picojson::value(std::move(button)));
    }
    picojson::object object;
    object["kind"] = picojson::value("messageBox");
    object["title"] = picojson::value(box.getTitle());
    object["message"] = picojson::value(box.getMessage());
    object["okButton"] = picojson::value(buttonArea(box.getOkButtonRect()));
    object["buttons"] = picojson::value(std::move(buttons));
    return picojson::value(std::move(object));
}

picojson::value modal(const java::DesktopJavaBridge& bridge) {
    // The alert comes first because the engine's dialog may be open at the same time, asking on
    // its behalf; alert() then marks that with inGameDialog.
    if (bridge.openAlert()) {
        return alert(*bridge.openAlert());
    }
    if (const auto* box = engine::MessageBoxDialog::getCurrent()) {
        return messageBox(*box);
    }
    return picojson::value();
}

}  // namespace

// The clock's functions are copied into their callables, but the tracker is held as a bare
// pointer: it may be null, and otherwise must outlive them. The transition and timeScale callables
// reuse the director found here, while scenes, running and tree look it up on each call.
void addEngineSections(StateDump& dump, RunClock clock, const MusicLoopTracker* tracker) {
    auto* director = engine::Director::getInstance();
    dump.add("frame", [frame = clock.frame] { return picojson::value(static_cast<double>(frame())); });
    dump.add("time", [time = clock.time] { return picojson::value(time()); });
    dump.add("scenes", scenes);
    dump.add("running", runningScene);
    dump.add("transition", [director] { return picojson::value(director->isInTransition()); });
    dump.add("timeScale", [director] { return jsonNumber(director->getScheduler()->getTimeScale()); });
    dump.add("store", store);
    dump.add("music", [tracker] { return music(tracker); });
    dump.add("effects", effects);
    dump.add("tree", tree);
}

// Both callables hold the bridge by reference, so it must live for as long as they can be called.
void addJavaSections(StateDump& dump, const java::DesktopJavaBridge& bridge) {
    dump.add("javaCalls", [&bridge] {
        picojson::array calls;
        for (const auto& call : bridge.calls()) {
            calls.push_back(java::toJson(call));
        }
        return picojson::value(std::move(calls));
    });
    dump.add("modal", [&bridge] { return modal(bridge); });
}

}  // namespace tavrel
