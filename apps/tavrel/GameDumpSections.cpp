#include "DumpSections.h"

#include "JsonText.h"

#include "AppCommon.h"
#include "itemListLayer.h"
#include "itemManager.h"
#include "itemMapLayer.h"
#include "jsonManager.h"

#include "engine/Director.h"
#include "engine/Scene.h"

#include <string>
#include <type_traits>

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

const itemMapLayer* findItemMap(const engine::Node& node) {
    if (const auto* map = dynamic_cast<const itemMapLayer*>(&node)) return map;
    for (const engine::Node* child : node.getChildren()) {
        if (const auto* map = findItemMap(*child)) return map;
    }
    return nullptr;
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

}  // namespace

void addGameSections(StateDump& dump) {
    dump.add("appCommon", appCommon);
    dump.add("items", items);
    dump.add("room", room);
    dump.add("config", config);
}

}  // namespace tavrel
