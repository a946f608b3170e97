// Timers, updates and actions of many nodes: scheduling them and tearing the nodes down
// again, per node, from 100 to 12,800 nodes. A per-target table keeps the cost per node
// flat; a scan of every timer grows with the number of nodes.

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class Ticking : public Node {
public:
    void update(float) override {}
};

// Each node gets two keyed timers, a one-shot, its update and an action, the way the
// game's screens set up their nodes; one timer is stopped by key; then everything of
// every node is stopped, as a node's clean-up does. The nodes themselves live throughout,
// so only the scheduler's and the action manager's work is measured.
void BM_ScheduleAndTearDownNodes(benchmark::State& state) {
    const int count = int(state.range(0));
    Director::reset();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0.0f);
    std::vector<Node*> nodes;
    for (int i = 0; i < count; ++i) {
        auto* node = new Ticking();
        node->init();
        scene->addChild(node);
        node->release();
        nodes.push_back(node);
    }
    for (auto _ : state) {
        for (Node* node : nodes) {
            node->schedule([](float) {}, 0.5f, "blink");
            node->schedule([](float) {}, 1.0f, "count");
            node->scheduleOnce([](float) {}, 2.0f, "once");
            node->scheduleUpdate();
            node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
        }
        // Looked up by key, as a screen does when it stops one of its timers.
        for (Node* node : nodes) node->unschedule("blink");
        for (Node* node : nodes) {
            node->unscheduleAllCallbacks();
            node->stopAllActions();
        }
    }
    state.counters["per_node"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::reset();
}
BENCHMARK(BM_ScheduleAndTearDownNodes)->RangeMultiplier(2)->Range(100, 12800)->Unit(benchmark::kMicrosecond);

// One frame of timers, updates and actions with every node scheduled as above.
void BM_FrameWithManyNodes(benchmark::State& state) {
    const int count = int(state.range(0));
    Director::reset();
    Director::getInstance()->setRenderer(nullptr);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(0.0f);
    for (int i = 0; i < count; ++i) {
        auto* node = new Ticking();
        node->init();
        scene->addChild(node);
        node->release();
        node->schedule([](float) {}, 0.5f, "blink");
        node->scheduleUpdate();
        node->runAction(MoveBy::create(1e6f, Vec2(10, 0)));
    }
    for (auto _ : state) Director::getInstance()->mainLoop(1.0f / 60.0f);
    state.counters["per_node"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::reset();
}
BENCHMARK(BM_FrameWithManyNodes)->Arg(100)->Arg(12800)->Unit(benchmark::kMicrosecond);

}  // namespace
