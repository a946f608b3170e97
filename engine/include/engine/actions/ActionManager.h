#pragma once
// Runs every node's actions each frame. Targets are updated in the order their first
// action was added, and a node's actions in the order they were started, so when two
// actions drive the same property the later-started one wins.

#include "engine/core/PoolContainers.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager() = default;
    ~ActionManager() override;

    // Retains the action and the target while the action runs.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by `dt` (already time-scaled).
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        pool::Vector<Action*> actions;  // null marks an action removed during the update
        bool paused = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void removeActionAt(Entry& entry, std::size_t index, bool stopIt);
    void dropEntryIfEmpty(Entry* entry);
    void stepActions(Entry& entry, float dt);
    void compact();

    // A list keeps the order and lets one target go without moving the others. Its nodes,
    // the index's and the action lists come from a pool of the manager's own, reused as
    // targets come and go rather than asked of malloc each time.
    using EntryList = pool::List<Entry>;
    pool::Resource _pool;        // first, so it outlives what draws on it
    EntryList _entries{&_pool};  // in the order targets got their first action
    pool::UnorderedMap<const Node*, EntryList::iterator> _index{&_pool};
    bool _updating = false;
};

}  // namespace engine
