#include "DumpSections.h"

#include "JsonText.h"

#include "app/AdManager.h"
#include "app/AdWebView.h"
#include "app/AppCommon.h"
#include "app/jsonManager.h"
#include "app/tutorialLayer.h"
#include "items/itemListLayer.h"
#include "items/itemManager.h"
#include "rescue/ReliefLayer.h"
#include "rescue/ReliefScene.h"
#include "rescue/escapeHintLayer.h"
#include "room/event4Layer.h"
#include "room/event7Layer.h"
#include "room/itemMapLayer.h"

#include "DesktopAdSdkBridge.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace tavrel {

namespace {

template <typename T>
picojson::value fieldValue(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return picojson::value(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return jsonNumber(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return picojson::value(static_cast<double>(value));
    } else {
        return picojson::value(std::string(value));
    }
}

picojson::value appCommon() {
    picojson::object object;
    AppCommon::shareAppCommon()->forEachField(
        [&object](const char* name, const auto& value) { object[name] = fieldValue(value); });
    return picojson::value(std::move(object));
}

picojson::value numbers(const auto& values) {
    picojson::array array;
    for (const int value : values) array.emplace_back(static_cast<double>(value));
    return picojson::value(std::move(array));
}

// The items taken in this run, the four slot levels and the slot the last failure blamed.
// Before the item list exists its slots are all at level 0.
picojson::value items() {
    const auto* itemList = itemListLayer::existingItemListManager();
    picojson::object object;
    object["taken"] = numbers(itemManager::shareItemManager()->takenItems());
    object["levels"] = numbers(itemList ? itemList->slotLevels() : itemListLayer::Levels{});
    object["hintSlot"] = picojson::value(static_cast<double>(itemList ? itemList->getHintSlot() : 0));
    return picojson::value(std::move(object));
}

// The rescue controller on screen (also while the wipe to it runs), or null.
const ReliefLayer* runningRelief() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return nullptr;
    for (const engine::Node* child : scene->getChildren()) {
        if (const auto* screen = dynamic_cast<const ReliefScene*>(child)) return screen->relief();
    }
    return nullptr;
}

// The rescue flight: the outcome it plays, the speed button's state, whether the skip
// button is offered, the cut-in on screen, the cut-ins shown so far and the progress gauge.
// Null outside a rescue.
picojson::value rescue() {
    const ReliefLayer* relief = runningRelief();
    if (!relief) return picojson::value();
    picojson::object object;
    object["pattern"] = picojson::value(static_cast<double>(AppCommon::shareAppCommon()->failurePatternNo));
    object["fastForward"] = picojson::value(relief->fastForward());
    object["speedChanged"] = picojson::value(relief->speedChanged());
    object["skipShown"] = picojson::value(relief->getChildByTag(ReliefLayer::kSkipButtonTag) != nullptr);
    const auto cutIn = relief->cutInOnScreen();
    object["cutIn"] = cutIn ? picojson::value(ReliefLayer::cutInClassName(*cutIn)) : picojson::value();
    picojson::array shown;
    for (const CutIn which : relief->cutInsShown()) shown.emplace_back(ReliefLayer::cutInClassName(which));
    object["cutIns"] = picojson::value(std::move(shown));
    object["progress"] = jsonNumber(relief->progress());
    return picojson::value(std::move(object));
}

const itemMapLayer* findItemMap(const engine::Node& node) {
    if (const auto* map = dynamic_cast<const itemMapLayer*>(&node)) return map;
    for (const engine::Node* child : node.getChildren()) {
        if (const auto* map = findItemMap(*child)) return map;
    }
    return nullptr;
}

// The stove's egg once its close-up has first been opened (it stays in the room after).
picojson::value frying(const itemMapLayer& map) {
    const auto* stove = dynamic_cast<const event4Layer*>(map.getChildByTag(itemMapLayer::kEvent4Tag));
    if (!stove) return picojson::value();
    picojson::object object;
    object["eggState"] = picojson::value(static_cast<double>(stove->getStatus()));
    object["secondsFried"] = jsonNumber(stove->getElapsed());
    return picojson::value(std::move(object));
}

// The roof trap's counter while it runs down; its last step may overshoot below 0, which
// the roof shows as 0.00 and so does this.
picojson::value trapCounter(const itemMapLayer& map) {
    const auto* roof = dynamic_cast<const event7Layer*>(map.getChildByTag(itemMapLayer::kEvent7Tag));
    if (!roof || !roof->isTrapRunning()) return picojson::value();
    return jsonNumber(std::max(roof->getCounter(), 0.0f));
}

// The room map of the running stage; null on every other screen.
picojson::value room() {
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    const itemMapLayer* map = scene ? findItemMap(*scene) : nullptr;
    if (!map) return picojson::value();
    picojson::object object;
    object["scrollX"] = jsonNumber(map->getScrollX());
    object["touchEnabled"] = picojson::value(map->isTouchEnabled());
    object["witchShown"] = picojson::value(map->isWitchShown());
    object["breadSteaming"] = picojson::value(map->isBreadSteaming());
    object["switchPressed"] = picojson::value(map->isSwitchPressed());
    object["frying"] = frying(*map);
    object["trapCounter"] = trapCounter(*map);
    return picojson::value(std::move(object));
}

const char* sourceName(jsonManager::Source source) {
    switch (source) {
    case jsonManager::Source::Download: return "download";
    case jsonManager::Source::Stored: return "stored";
    case jsonManager::Source::None: break;
    }
    return "none";
}

picojson::value length(const std::vector<std::string>& list) {
    return picojson::value(static_cast<double>(list.size()));
}

// The configuration in use: where it came from, its scalar values and the list lengths.
picojson::value config() {
    const auto* json = jsonManager::shareJsonManager();
    picojson::object object;
    object["source"] = picojson::value(sourceName(json->source()));
    object["shareText"] = picojson::value(json->shareText());
    object["shareUrl"] = picojson::value(json->shareUrl());
    object["tutorialLoopIndex"] = picojson::value(static_cast<double>(json->tutorialLoopIndex()));
    object["adsEnabled"] = picojson::value(json->adsEnabled());
    object["hint"] = length(json->hints());
    object["failTitle"] = length(json->failTitles());
    object["failDesc"] = length(json->failDescs());
    object["tutorial"] = length(json->tutorials());
    return picojson::value(std::move(object));
}

// Every node of class T under the running scene (the incoming one during a transition),
// in draw order.
template <typename T>
void collect(const engine::Node& node, std::vector<const T*>& found) {
    if (const auto* match = dynamic_cast<const T*>(&node)) found.push_back(match);
    for (const engine::Node* child : node.getChildren()) collect(*child, found);
}

template <typename T>
std::vector<const T*> onScreen() {
    std::vector<const T*> found;
    const engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (scene) collect(*scene, found);
    return found;
}

// The hint of this run: unlocked (remembered for the run) and whether its popup is open.
picojson::value hint() {
    picojson::object object;
    object["unlocked"] = picojson::value(AppCommon::shareAppCommon()->hintUnlocked);
    object["popupOpen"] = picojson::value(!onScreen<escapeHintLayer>().empty());
    return picojson::value(std::move(object));
}

// The tutorial overlay on screen, or null.
picojson::value tutorial() {
    const auto overlays = onScreen<tutorialLayer>();
    if (overlays.empty()) return picojson::value();
    const tutorialLayer* overlay = overlays.front();
    picojson::object object;
    const char* mode = overlay->mode() == tutorialLayer::Mode::Escape    ? "escape"
                       : overlay->mode() == tutorialLayer::Mode::Failure ? "failure"
                                                                         : "none";
    object["mode"] = picojson::value(mode);
    object["line"] = picojson::value(static_cast<double>(overlay->lineNumber()));
    object["surprised"] = picojson::value(overlay->isSurprised());
    object["iconRow"] = picojson::value(overlay->isIconRowVisible());
    return picojson::value(std::move(object));
}

// The ad page views on screen, the wall and interstitial requests with the network each
// came to, and what the interstitial SDKs were asked (by name only).
picojson::value ads() {
    picojson::array views;
    for (const AdWebView* view : onScreen<AdWebView>()) {
        picojson::object entry;
        entry["type"] = picojson::value(static_cast<double>(view->getBannerType()));
        entry["url"] = picojson::value(view->getURL());
        entry["width"] = jsonNumber(view->getContentSize().width);
        entry["height"] = jsonNumber(view->getContentSize().height);
        const engine::Rect box = view->getBoundingBox();
        entry["x"] = jsonNumber(box.getMinX());
        entry["y"] = jsonNumber(box.getMinY());
        entry["visible"] = picojson::value(view->isVisible());
        views.emplace_back(std::move(entry));
    }
    picojson::array requests;
    const auto* manager = AdManager::getInstance();
    for (size_t i = 0; i < manager->requests().size(); ++i) {
        picojson::object entry;
        entry["request"] = picojson::value(manager->requests()[i]);
        entry["network"] = picojson::value(AdManager::networkName(manager->chosen()[i]));
        requests.emplace_back(std::move(entry));
    }
    picojson::array sdkCalls;
    if (const auto* sdk = dynamic_cast<const java::DesktopAdSdkBridge*>(&java::AdSdkBridge::instance())) {
        for (const auto& call : sdk->calls()) sdkCalls.emplace_back(call);
    }
    picojson::object object;
    object["views"] = picojson::value(std::move(views));
    object["requests"] = picojson::value(std::move(requests));
    object["sdkCalls"] = picojson::value(std::move(sdkCalls));
    return picojson::value(std::move(object));
}

}  // namespace

void addGameSections(StateDump& dump) {
    dump.add("appCommon", appCommon);
    dump.add("items", items);
    dump.add("rescue", rescue);
    dump.add("room", room);
    dump.add("config", config);
    dump.add("hint", hint);
    dump.add("tutorial", tutorial);
    dump.add("ads", ads);
}

}  // namespace tavrel
