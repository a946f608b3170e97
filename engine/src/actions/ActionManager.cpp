/*
 * Runs actions on nodes, with one entry per target in a list and an index from target to entry.
 * Each entry holds a reference to its target and to its actions. Because callbacks may add or
 * remove actions in the middle of a frame, removal only nulls the slot, and update leaves emptied
 * slots and entries in place until compact clears them. Outside an update, dropEntryIfEmpty
 * removes an entry as soon as its slots are all null.
 */
#include "engine/actions/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : &*it->second;
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = _index.find(target);
    return it == _index.end() ? nullptr : &*it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("action: addAction needs an action and a target; ignored");
        return;
    }
    // The paused argument counts only for a new entry. A target that already has one keeps its
    // current state.
    Entry* entry = find(target);
    if (!entry) {
        entry = &_entries.emplace_back(Entry{target, pool::Vector<Action*>(&_pool), paused});
        target->retain();
        // The index stores list iterators, so an entry must leave the index whenever it leaves the
        // list.
        _index[target] = std::prev(_entries.end());
    }
    if (std::find(entry->actions.begin(), entry->actions.end(), action) != entry->actions.end()) {
        log("action: addAction ignored an action already running on its target");
        return;
    }
    action->retain();
    // The action is retained and listed before it starts, so a lookup made while it starts already
    // finds it.
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

// The slot is nulled and not erased, because stepActions walks the same vector by index. It is
// cleared before stop runs, so a removal made from inside stop finds the slot empty and can't
// release the action twice. The release comes last, as it may destroy the action.
void ActionManager::removeActionAt(Entry& entry, std::size_t index, bool stopIt) {
    Action* action = entry.actions[index];
    if (!action) return;
    entry.actions[index] = nullptr;
    if (stopIt && action->getTarget()) action->stop();
    action->release();
}

void ActionManager::dropEntryIfEmpty(Entry* entry) {
    if (_updating) return;  // compact() tidies up after the update
    const bool empty = std::all_of(entry->actions.begin(), entry->actions.end(), [](Action* a) { return !a; });
    if (!empty) return;
    // The target is saved because erasing the entry destroys the field, and released last because
    // that may destroy the node.
    Node* target = entry->target;
    const auto at = _index.find(target);
    _entries.erase(at->second);
    _index.erase(at);
    target->release();
}

// Targets are collected first, since removing their actions can erase entries from the list being
// walked.
void ActionManager::removeAllActions() {
    std::vector<Node*> targets;
    for (Entry& entry : _entries) targets.push_back(entry.target);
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
    // Looked up again because stopping an action can run code that changes the entries.
    if (Entry* still = find(target)) dropEntryIfEmpty(still);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because stop clears the current one.
    Node* target = action->getOriginalTarget();
    Entry* entry = find(target);
    if (!entry) return;
    RefPtr<Node> keep(target);
    auto it = std::find(entry->actions.begin(), entry->actions.end(), action);
    if (it == entry->actions.end()) return;
    removeActionAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()), true);
    dropEntryIfEmpty(entry);
}

// Removes only the first match, in the order the actions were added.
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
    // Null slots left by removals during an update are not counted.
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a; }));
}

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
    // Targets and actions added during this update wait for the next frame; none is
    // erased before compact(), so the last one of the frame's start stays in the list.
    if (!_entries.empty()) {
        const auto last = std::prev(_entries.end());
        for (auto it = _entries.begin();; ++it) {
            stepActions(*it, dt);
            if (it == last) break;
        }
    }
    _updating = false;
    compact();
}

// The count is fixed at the start, so actions added meanwhile wait, and it stays a valid bound
// because removal never shortens the vector. With three actions, if the second removes the third,
// slot 2 is null and is skipped. The pause flag is read again before each action, so pausing from
// a callback halts the rest.
void ActionManager::stepActions(Entry& entry, float dt) {
    const std::size_t actionCount = entry.actions.size();
    for (std::size_t i = 0; i < actionCount && !entry.paused; ++i) {
        Action* action = entry.actions[i];
        if (!action) continue;
        // Holds the action through its own step, which may remove it and drop the manager's
        // reference.
        RefPtr<Action> keep(action);
        action->step(dt);
        // The step may have removed this action (a callback stopping it).
        if (entry.actions[i] == action && action->isDone()) {
            action->stop();
            // Passing false avoids a second stop, as the action was stopped just above.
            removeActionAt(entry, i, false);
        }
    }
}

void ActionManager::compact() {
    std::vector<Node*> emptied;
    for (auto it = _entries.begin(); it != _entries.end();) {
        auto& actions = it->actions;
        if (std::find(actions.begin(), actions.end(), nullptr) != actions.end())
            actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
        if (!actions.empty()) {
            ++it;
            continue;
        }
        // The entry's reference to the target passes to this list, so the node outlives its entry.
        emptied.push_back(it->target);
        _index.erase(it->target);
        it = _entries.erase(it);
    }
    // Released last: a target may be destroyed here, and its destructor talks to us.
    for (Node* target : emptied) target->release();
}

}  // namespace engine
