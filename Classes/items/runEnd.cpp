/*
 * Brings the shared run state, item list and event dispatcher back to rest; a custom event that
 * should lose its listeners with the run has to be named in kRunEvents.
 */
#include "items/runEnd.h"

#include "app/AppCommon.h"
#include "items/itemListLayer.h"

#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"

namespace {

constexpr const char* kRunEvents[] = {"Event4", "Event8", "share_end", "call_UnityAds"};

}  // namespace

void runEnd::clearRun() {
    AppCommon::shareAppCommon()->resetRunState();
    auto* itemList = itemListLayer::shareItemListManager();
    itemList->initializeBudge();
    itemList->removeFromParentAndCleanup(true);
    auto* events = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : kRunEvents) events->removeCustomEventListeners(name);
}
