// The engine core's per-frame costs: drawing walk, actions, timers and touch dispatch on
// scenes about the size of the game's busiest screens.

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/InputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// Stands in for a real renderer so that a walk costs only the scene graph's own work: quads are
// counted and dropped, and the triangle, stencil, scissor and sector calls do nothing.
class CountingRenderer : public Renderer {
public:
    std::size_t quads = 0;
    void addQuad(const QuadCommand&) override { ++quads; }
    void addTriangles(const TrianglesCommand&) override {}
    void beginStencil(float, bool) override {}
    void stencilDone() override {}
    void endStencil() override {}
    void pushScissor(const Rect&) override {}
    void popScissor() override {}
    void beginSectorMask(const Vec2&, float, float) override {}
    void endSectorMask() override {}
};

// A scene of `groups` containers with `perGroup` textured sprites each.
Scene* buildScene(int groups, int perGroup) {
    // A benchmark function may be entered several times while the library settles on an iteration
    // count, so each scene starts from a reset director. The loop of zero seconds runs before the
    // texture, frame and nodes are created: a loop drains the autorelease pool, and they are not
    // attached to anything yet.
    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0.0f);
    Texture2D* texture = Texture2D::create(64, 64);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(0, 0, 64, 64));
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 10), 0.0f);
        group->setRotation(static_cast<float>(g));
        // The z orders cycle through 0 to 3, so the order of adding is not the drawing order: of
        // ten groups, 0, 4 and 8 share z 0. The sprites below cycle through 0 to 2 in the same
        // way.
        scene->addChild(group, g % 4);
        for (int i = 0; i < perGroup; ++i) {
            Sprite* sprite = Sprite::createWithSpriteFrame(frame);
            sprite->setPosition(static_cast<float>(i), static_cast<float>(i * 2));
            group->addChild(sprite, i % 3);
        }
    }
    return scene;
}

// Calls visit directly instead of the main loop, which keeps actions, timers and events out of the
// time. The arguments 10 and 50 give 200 and 1,000 sprites.
void BM_VisitAndDraw(benchmark::State& state) {
    Scene* scene = buildScene(static_cast<int>(state.range(0)), 20);
    CountingRenderer renderer;
    for (auto _ : state) {
        scene->visit(&renderer, AffineTransform::IDENTITY);
    }
    benchmark::DoNotOptimize(renderer.quads);
    // The count has grown over all iterations, so it is already the total and must not be
    // multiplied by them.
    state.SetItemsProcessed(static_cast<int64_t>(renderer.quads));
    Director::reset();
}
BENCHMARK(BM_VisitAndDraw)->Arg(10)->Arg(50);

// Each group runs one action and one timer and each sprite one action: with 10 groups, 210 actions
// and 10 timers.
void BM_FrameWithActionsAndTimers(benchmark::State& state) {
    Scene* scene = buildScene(static_cast<int>(state.range(0)), 20);
    for (Node* group : scene->getChildren()) {
        // The two moves cancel out, so a group is back where it began after each second and does
        // not drift over a long measurement.
        group->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(-10, 0)), nullptr)));
        // 0.01 s is shorter than the frame step of about 0.0167 s, so the timer comes due in every
        // frame.
        group->schedule([](float) {}, 0.01f, "tick");
        for (Node* sprite : group->getChildren()) sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
    }
    Director::reset();
}
BENCHMARK(BM_FrameWithActionsAndTimers)->Arg(10)->Arg(50);

void BM_TouchDispatch(benchmark::State& state) {
    Scene* scene = buildScene(static_cast<int>(state.range(0)), 20);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (Node* group : scene->getChildren()) {
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch without testing its position, so the listener stays
        // involved for the move and the end as well.
        listener->onTouchBegan = [](Touch*, Event*) { return true; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, group);
    }
    InputQueue* input = Director::getInstance()->getInputQueue();
    int id = 0;
    for (auto _ : state) {
        // The pushes only queue; dispatchPending delivers them, so one iteration is a whole tap.
        // The id is new each time, so no tap shares one with an earlier tap.
        input->pushTouchBegan(id, Vec2(1, 1));
        input->pushTouchMoved(id, Vec2(2, 2));
        input->pushTouchEnded(id, Vec2(2, 2));
        input->dispatchPending(*dispatcher);
        ++id;
    }
    Director::reset();
}
BENCHMARK(BM_TouchDispatch)->Arg(10)->Arg(50);

}  // namespace
