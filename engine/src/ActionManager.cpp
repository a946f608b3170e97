/*
 * Runs actions on nodes frame by frame, keeping one heap-allocated entry per target, reachable
 * both from an ordered list and from a lookup map. An entry holds one reference on its target and
 * one on each of its actions. Removal only empties an action's slot; the slot, and an entry left
 * with none in use, goes later, at once outside an update or in the compacting pass that ends it.
 * That keeps positions steady while stepping actions call back into the manager.
 */
#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Node.h"

#include <algorithm>
#include <cassert>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : it->second;
}

// The paused argument counts only when it creates the target's entry; a target that already has
// one keeps its current state, so adding with paused set does not pause a running target.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    assert(action && target && "addAction needs an action and a target");
    if (!action || !target) return;
    Entry* entry = find(target);
    if (!entry) {
        entry = new Entry();
        entry->target = target;
        entry->paused = paused;
        target->retain();
        _entries.push_back(entry);
        _index[target] = entry;
    }
    assert(std::find(entry->actions.begin(), entry->actions.end(), action) == entry->actions.end() &&
           "the action is already running on this target");
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// Clears the slot before stopping, so a nested removal of the same action finds nothing and cannot
// release it twice. The release pairs with the retain in addAction.
void ActionManager::removeActionAt(Entry& entry, std::size_t index, bool stopIt) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    if (stopIt && action->getTarget()) action->stop();
    action->release();
}

void ActionManager::dropEntryIfEmpty(Entry* entry) {
    if (_updating) return; // compact() tidies up after the update
    const bool empty = std::all_of(entry->actions.begin(), entry->actions.end(), [](Action* a) { return !a; });
    if (!empty) return;
    // Both containers must forget the entry before it is deleted, and the target is released last
    // because that may destroy it.
    _entries.erase(std::find(_entries.begin(), _entries.end(), entry));
    _index.erase(entry->target);
    Node* target = entry->target;
    delete entry;
    target->release();
}

// Works from a copy of the targets, since each removal can erase from the entry list.
void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Entry* entry : _entries) targets.push_back(entry->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Stopping may restore frames or visibility; the target stays alive meanwhile.
    RefPtr<Node> keep(target);
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        removeActionAt(*entry, i, true);
    }
    if (Entry* still = find(target)) dropEntryIfEmpty(still);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Entry* entry = find(target);
    if (!entry) return;
    RefPtr<Node> keep(target);
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    removeActionAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()), true);
    dropEntryIfEmpty(entry);
}

// Removes just the first match in the order of adding; later actions with the same tag keep
// running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    RefPtr<Node> keep(target);
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i, true);
            break;
        }
    }
    dropEntryIfEmpty(entry);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    RefPtr<Node> keep(target);
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) removeActionAt(*entry, i, true);
    }
    dropEntryIfEmpty(entry);
}

// The returned action is not retained for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return nullptr;
    for (Action* action : entry->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    // Counts filled slots, not the vector's size, which during an update can include emptied ones.
    return static_cast<std::size_t>(std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

// Does nothing for a target without an entry, and the request is not remembered for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    _updating = true;
    // Targets and actions added during this update wait for the next frame.
    const std::size_t targetCount = _entries.size();
    for (std::size_t t = 0; t < targetCount; ++t) {
        Entry* entry = _entries[t];
        const std::size_t actionCount = entry->actions.size();
        // The pause flag is read again before each action: if the second of three pauses the
        // target, the third is not stepped this frame.
        for (std::size_t i = 0; i < actionCount && !entry->paused; ++i) {
            Action* action = entry->actions[i];
            if (!action) continue;
            RefPtr<Action> keep(action);
            action->step(dt);
            // The step may have removed this action (a callback stopping it).
            if (entry->actions[i] == action && action->isDone()) {
                action->stop();
                // Passes false because stop() has just been called.
                removeActionAt(*entry, i, false);
            }
        }
    }
    // Cleared before compacting, so removals triggered by the releases there can drop their
    // entries immediately.
    _updating = false;
    compact();
}

void ActionManager::compact() {
    std::vector<Node*> emptied;
    for (Entry* entry : _entries) {
        auto& actions = entry->actions;
        // Closes the gaps in order: slots A, null, B become A, B.
        actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (actions.empty()) emptied.push_back(entry->target);
    }
    for (Node* target : emptied) {
        Entry* entry = find(target);
        _entries.erase(std::find(_entries.begin(), _entries.end(), entry));
        _index.erase(target);
        delete entry;
    }
    // Released last: a target may be destroyed here, and its destructor talks to us.
    for (Node* target : emptied) target->release();
}

} // namespace engine
