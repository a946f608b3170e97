#pragma once
// The scene-graph node: transform, colour, children, lifecycle, actions and timers.
//
// Coordinates: a child's position is measured from its parent's lower-left corner; the
// node's anchor point (a fraction of its content size) sits at that position, and scale,
// rotation (clockwise degrees) and the orbit turn pivot about it.

#include "engine/core/Ref.h"
#include "engine/core/TouchArea.h"
#include "engine/core/Types.h"
#include "engine/core/Vector.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Touch;

// A per-timer callback; it receives the scaled time accumulated since its previous call.
using SchedulerCallback = std::function<void(float)>;

// Makes a scheduler key out of a member-function pointer, so `schedule(&T::tick, ...)`
// and `unschedule(&T::tick)` find the same timer.
template <typename T>
std::string scheduleKeyOf(void (T::*method)(float)) {
    unsigned char bytes[sizeof(method)];
    std::memcpy(bytes, &method, sizeof(method));
    static const char digits[] = "0123456789abcdef";
    std::string key = "method:";
    for (unsigned char b : bytes) {
        key += digits[b >> 4];
        key += digits[b & 15];
    }
    return key;
}

class Node : public Ref {
public:
    // The tag of an untagged node; no tag the game uses equals it.
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    Node();
    ~Node() override;

    // ---- Hierarchy ----
    // A null child is ignored (logged); adding a child that has a parent is a misuse.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    // First child (in draw order) with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    // Children in draw order: lower z first, equal z in insertion order.
    const Vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    virtual void reorderChild(Node* child, int localZOrder);

    // ---- Identity ----
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The class name the automation dump prints.
    virtual std::string getDescription() const { return "Node"; }
    void* getUserData() const { return _userData; }
    void setUserData(void* data) { _userData = data; }

    // ---- Transform ----
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    void setNormalizedPosition(const Vec2& fraction);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (when x and y differ, as the uniform getter cannot say more).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Clockwise degrees.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    // Turn about the vertical axis through the anchor, drawn as an x scale of cos(angle).
    void setOrbitAngle(float degrees);
    float getOrbitAngle() const { return _orbitAngle; }

    // Layers and scenes place their lower-left corner at the position; this switch lets
    // them honour their anchor instead (and any node ignore it).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // ---- Colour ----
    // Opacity reads back exactly as set, also after a fade.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    // The opacity after cascading from ancestors, as last computed when drawing.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacityEnabled = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    void setCascadeColorEnabled(bool enabled) { _cascadeColorEnabled = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // ---- Z order ----
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }

    // ---- Lifecycle ----
    // Enter runs on this node before its children; exit on the children first.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action, timer and update of this node and its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // ---- Actions ----
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* manager);

    // ---- Timers ----
    // Repeats every `interval` scaled seconds (0 = every frame), at most once per frame.
    void schedule(const SchedulerCallback& callback, float interval, const std::string& key);
    void schedule(const SchedulerCallback& callback, const std::string& key);
    void schedule(const SchedulerCallback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    // Fires once after `delay` scaled seconds.
    void scheduleOnce(const SchedulerCallback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Cancels every timer and the per-frame update.
    void unscheduleAllCallbacks();

    template <typename T>
    void schedule(void (T::*method)(float), float interval = 0.0f) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, scheduleKeyOf(method));
    }
    template <typename T>
    void schedule(void (T::*method)(float), float interval, unsigned int repeat, float delay) {
        T* self = static_cast<T*>(this);
        schedule([self, method](float dt) { (self->*method)(dt); }, interval, repeat, delay, scheduleKeyOf(method));
    }
    template <typename T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, method](float dt) { (self->*method)(dt); }, delay, scheduleKeyOf(method));
    }
    template <typename T>
    void unschedule(void (T::*method)(float)) {
        unschedule(scheduleKeyOf(method));
    }
    template <typename T>
    bool isScheduled(void (T::*method)(float)) const {
        return isScheduled(scheduleKeyOf(method));
    }

    // Calls update(dt) every frame with the scaled frame time.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    Scheduler* getScheduler() const { return _scheduler; }
    void setScheduler(Scheduler* scheduler);

    // Pauses or resumes this node's timers, actions and event listeners. The engine calls
    // these itself on enter and exit; they are not virtual, so a game method of the same
    // name never runs from inside the engine.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- Space conversion ----
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (scale and rotation included).
    Rect getBoundingBox() const;

    // ---- Touch areas ----
    // What this node's hit tests check touches against, for the touch-area overlay; the
    // areas go with the node.
    void addTouchArea(TouchArea area) { _touchAreas.push_back(std::move(area)); }
    const std::vector<TouchArea>& getTouchAreas() const { return _touchAreas; }

    // ---- Drawing ----
    // Computes the world transform and the cascaded colour, draws this node and its
    // children in order. Invisible nodes and their subtrees are skipped. A null renderer
    // still walks the tree.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    // Draws this node alone; `transform` maps content space to design space.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);

protected:
    // Children are kept sorted; these keep the order stable and iteration-safe.
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void visitChildren(Renderer* renderer, const AffineTransform& transform);
    void updateDisplayedColor();

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _orbitAngle = 0.0f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;
    bool _running = false;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    uint8_t _opacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _color;
    Color3B _displayedColor;
    int _localZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Vector<Node*> _children;
    std::vector<TouchArea> _touchAreas;
    Node* _parent = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

private:
    friend class EventDispatcher;
    // The dispatcher's front-to-back numbering, valid for the walk it was stamped in.
    uint64_t _eventWalk = 0;
    std::size_t _eventRank = 0;
};

}  // namespace engine
