/*
 * Implements the scene tree: each node keeps its children sorted by z-order, and its transform,
 * colour, timers and actions build on that tree. Enter, exit and cleanup calls travel down it;
 * _running records whether a node has entered and decides if new timers and actions start paused.
 * Drawing passes the transform from parent to child and refreshes displayed colours on the way.
 * Timers, actions and listeners live in shared services that know the node by pointer, so the node
 * must withdraw from them before it dies.
 */
#include "engine/core/Node.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

bool Node::init() { return true; }

Node::Node() {
    // The Director must already exist with its services, as each node retains them and uses them
    // unchecked from here on.
    Director* director = Director::getInstance();
    _scheduler = director->getScheduler();
    _actionManager = director->getActionManager();
    _eventDispatcher = director->getEventDispatcher();
    _scheduler->retain();
    _actionManager->retain();
    _eventDispatcher->retain();
}

Node::~Node() {
    // The services refer to this node by address, so it is removed from all three before the
    // memory goes, and before the references to them are given up.
    _eventDispatcher->removeEventListenersForTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _actionManager->removeAllActionsFromTarget(this);
    // Children that outlive us (held elsewhere) must not point back at a dead parent.
    for (Node* child : _children) {
        child->_parent = nullptr;
    }
    _children.clear();
    _eventDispatcher->release();
    _actionManager->release();
    _scheduler->release();
}

// ---- Hierarchy ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// The shorter overloads fill in the child's stored z-order and tag. A null child is passed on so
// that the last overload logs it.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

namespace {

// A node added below itself would make the tree a loop that every walk follows forever.
bool isSelfOrAncestor(const Node* candidate, const Node* node) {
    // Starts at the node itself, so adding a node to itself is caught too. With A above B above C,
    // adding A to C finds A after two steps up.
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == candidate) return true;
    }
    return false;
}

}  // namespace

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("node: addChild ignored a null child");
        return;
    }
    // Moving a child takes two steps: remove it from its old parent, then add it here.
    if (child->_parent) {
        log("node: addChild ignored a child that already has a parent");
        return;
    }
    if (isSelfOrAncestor(child, this)) {
        log("node: addChild ignored a node that would become its own descendant");
        return;
    }
    child->_tag = tag;
    insertChild(child, localZOrder);
    // A running parent brings the child in at once. Otherwise the child waits and is entered by
    // this node's own onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->_name = name;
    addChild(child, localZOrder, child ? child->_tag : INVALID_TAG);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->_localZOrder = localZOrder;
    child->_parent = this;
    // After every child of a lower or equal z, so equal z-orders keep the order of arrival.
    std::size_t index = _children.size();
    // Searching from the end: with z-orders 0, 0, 5, a new child of z 0 stops at index 2, behind
    // its equals and before the 5.
    while (index > 0 && _children.at(index - 1)->_localZOrder > localZOrder) {
        --index;
    }
    _children.insert(index, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    const long index = _children.getIndex(child);
    // A node that isn't a child of this one is left untouched.
    if (index < 0) return;
    detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // Keep the child alive through its exit callbacks, which may remove other nodes.
    RefPtr<Node> keep(child);
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers and actions remain, paused by onExit if the node was running, and
    // resume when the child is added to a running parent again.
    if (cleanup) child->cleanup();
    // The exit callbacks may have moved the child already.
    if (index >= _children.size() || _children.at(index) != child) {
        const long current = _children.getIndex(child);
        // A callback has removed the child already, so there is nothing left to detach.
        if (current < 0) return;
        index = static_cast<std::size_t>(current);
    }
    child->_parent = nullptr;
    _children.erase(index);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("node: removeChildByTag(%d) found no child", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taken from the back, so no remaining child has to move. The size is read afresh on each
    // round because exit callbacks may add or remove children.
    while (!_children.empty()) {
        detachChild(_children.back(), _children.size() - 1, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may have been the last one, so a caller should not use the node
    // afterwards without holding its own.
    if (_parent) _parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // With duplicate tags the first child in z-order is found.
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    const long index = _children.getIndex(child);
    if (index < 0) return;
    // Erasing drops the list's reference, so this one keeps the child alive until it is inserted
    // again. The child neither exits nor enters, and it lands behind others of equal z.
    RefPtr<Node> keep(child);
    _children.erase(static_cast<std::size_t>(index));
    child->_parent = nullptr;
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int localZOrder) {
    if (_parent) {
        // The parent has to move the child in its list; changing the number alone would break the
        // sorting that insertChild and visitChildren rely on.
        _parent->reorderChild(this, localZOrder);
    } else {
        _localZOrder = localZOrder;
    }
}

// ---- Transform ----

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setNormalizedPosition(const Vec2& fraction) {
    // The fraction is turned into points once, from the parent's present size: (0.5, 0.5) in
    // 960x640 gives (480, 320). A later resize is not followed, and without a parent the result is
    // (0, 0).
    const Size parentSize = _parent ? _parent->_contentSize : Size::ZERO;
    setPosition(Vec2(fraction.x * parentSize.width, fraction.y * parentSize.height));
}

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size) { _contentSize = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { _scaleX = scaleX; }

void Node::setScaleY(float scaleY) { _scaleY = scaleY; }

void Node::setRotation(float degrees) { _rotation = degrees; }

void Node::setOrbitAngle(float degrees) { _orbitAngle = degrees; }

void Node::setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }

// ---- Colour ----

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    // Only this node is refreshed now; its children pick up the change when visit next reaches
    // them.
    updateDisplayedColor();
}

void Node::setColor(const Color3B& color) {
    _color = color;
    updateDisplayedColor();
}

void Node::updateDisplayedColor() {
    if (_parent && _parent->_cascadeOpacityEnabled) {
        // The product is computed as int, so it cannot overflow the byte: 128 under a parent of
        // 128 gives 16384 / 255 = 64.
        _displayedOpacity = static_cast<uint8_t>(_opacity * _parent->_displayedOpacity / 255);
    } else {
        _displayedOpacity = _opacity;
    }
    if (_parent && _parent->_cascadeColorEnabled) {
        const Color3B& p = _parent->_displayedColor;
        _displayedColor =
            Color3B(static_cast<uint8_t>(_color.r * p.r / 255), static_cast<uint8_t>(_color.g * p.g / 255),
                    static_cast<uint8_t>(_color.b * p.b / 255));
    } else {
        _displayedColor = _color;
    }
}

// ---- Lifecycle ----

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their callbacks is entered at once
    // by addChild. An override has to call this version, or _running stays false and the children
    // never enter.
    _running = true;
    resumeSchedulerAndActions();
    // Callbacks may add or remove children, so the loop runs over a copy. A child added meanwhile
    // isn't in it and so isn't entered twice.
    const Vector<Node*> children(_children);
    for (Node* child : children) {
        // Skips a child that an earlier callback has taken away from this node.
        if (child->_parent == this) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    const Vector<Node*> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    const Vector<Node*> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // The reverse of onEnter: children leave first, while this node still counts as running, then
    // its own timers and actions pause.
    const Vector<Node*> children(_children);
    for (Node* child : children) {
        if (child->_parent == this) child->onExit();
    }
    pauseSchedulerAndActions();
    _running = false;
}

void Node::cleanup() {
    // Removes timers and actions for the whole subtree, running or not. It does not detach any
    // node, and listeners are left in place until the destructor.
    stopAllActions();
    unscheduleAllCallbacks();
    const Vector<Node*> children(_children);
    for (Node* child : children) {
        child->cleanup();
    }
}

void Node::pauseSchedulerAndActions() {
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
}

// ---- Actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("node: runAction ignored a null action");
        return nullptr;
    }
    // On a node that hasn't entered, the action is added paused and starts with the resume in
    // onEnter.
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { _actionManager->removeAction(action); }

void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }

void Node::setActionManager(ActionManager* manager) {
    if (!manager || manager == _actionManager) return;
    // Running actions are dropped, not carried over. They have to be removed while the old manager
    // is still referenced.
    _actionManager->removeAllActionsFromTarget(this);
    manager->retain();
    _actionManager->release();
    _actionManager = manager;
}

// ---- Timers ----

void Node::schedule(const SchedulerCallback& callback, float interval, const std::string& key) {
    // The node is both target and update owner, and the timer begins paused if the node isn't
    // running, to be resumed by onEnter.
    _scheduler->schedule(callback, this, interval, Scheduler::REPEAT_FOREVER, 0.0f, !_running, key, this);
}

void Node::schedule(const SchedulerCallback& callback, const std::string& key) { schedule(callback, 0.0f, key); }

void Node::schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _scheduler->schedule(callback, this, interval, repeat, delay, !_running, key, this);
}

void Node::scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key) {
    _scheduler->schedule(callback, this, 0.0f, 0, delay, !_running, key, this);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) { _scheduler->scheduleUpdate(this, priority, !_running); }

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    // As with the action manager, existing timers end here and have to be scheduled again on the
    // new scheduler.
    _scheduler->unscheduleAllForTarget(this);
    scheduler->retain();
    _scheduler->release();
    _scheduler = scheduler;
}

// ---- Space conversion ----

AffineTransform Node::getNodeToParentTransform() const {
    // Scales and rotates about the anchor, then puts the anchor at the position. For a 100x50 node
    // anchored in the middle, at (300, 200) with scale 2, the anchor is (50, 25) and the offset
    // (300 - 100, 200 - 50) = (200, 150), so the middle lands on (300, 200).
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 position = _position;
    // The position then means the lower-left corner of the unscaled, unrotated node, while the
    // anchor remains the pivot.
    if (_ignoreAnchorPointForPosition) position += anchor;

    const float radians = _rotation * kRadiansPerDegree;
    const float cosR = std::cos(radians);
    const float sinR = std::sin(radians);
    // The orbit turn is seen from the front as a narrowing of the x axis.
    const float scaleX = _orbitAngle == 0.0f ? _scaleX : _scaleX * std::cos(_orbitAngle * kRadiansPerDegree);

    AffineTransform t;
    // Clockwise rotation with y up.
    t.a = cosR * scaleX;
    // At 90 degrees the sine is 1 and the cosine about 0, so the x axis (1, 0) turns to (0, -1),
    // pointing down.
    t.b = -sinR * scaleX;
    t.c = sinR * _scaleY;
    t.d = cosR * _scaleY;
    t.tx = position.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) {
        // The nearer transform is applied first and each ancestor's after it, up to the root;
        // swapping the two would give a wrong place once anything is rotated or scaled.
        t = t.concat(p->getNodeToParentTransform());
    }
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor instead of the lower-left corner: in a 100x50 node anchored in the
    // middle, (70, 25) becomes (20, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and includes this node's scale and rotation, but not the
    // extent of its children.
    return getNodeToParentTransform().applyToRect(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

// ---- Drawing ----

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    // Hides the whole subtree, as the children are reached only from here.
    if (!_visible) return;
    // Has to come before the children are visited, since they multiply their own values by this
    // node's displayed ones.
    updateDisplayedColor();
    const AffineTransform transform = getNodeToParentTransform().concat(parentTransform);
    visitChildren(renderer, transform);
}

void Node::visitChildren(Renderer* renderer, const AffineTransform& transform) {
    // Drawing never runs game code, so the children cannot change under this loop.
    const std::vector<Node*>& children = _children.data();
    std::size_t i = 0;
    const std::size_t count = children.size();
    // Relies on the sorted list: with z-orders -1, 0 and 2, the -1 child is drawn behind this
    // node's own content and the others after it. The second loop carries on from the same index,
    // so no child is visited twice.
    for (; i < count && children[i]->_localZOrder < 0; ++i) {
        children[i]->visit(renderer, transform);
    }
    draw(renderer, transform);
    for (; i < count; ++i) {
        children[i]->visit(renderer, transform);
    }
}

void Node::draw(Renderer*, const AffineTransform&) {}

}  // namespace engine
