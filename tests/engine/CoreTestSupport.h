/*
 * Lets scene graph tests run without a window. The fixture resets the Director, starts a scene and
 * steps frames through mainLoop. The recording renderer stands where a real one would and notes
 * each call in order, with the arguments tests care about.
 */
#pragma once
// Shared pieces of the engine-core tests: a fixture that starts every test from a fresh
// Director, frame stepping, and a renderer that records what the scene graph submits.

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace coretest {

constexpr float kFrame = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
protected:
    // Reset on both sides, so a test neither inherits a running scene nor leaves one behind.
    void SetUp() override { engine::Director::reset(); }
    void TearDown() override { engine::Director::reset(); }

    engine::Director* director() const { return engine::Director::getInstance(); }

    // Runs `scene` and applies it with one zero-length frame.
    engine::Scene* runScene(engine::Scene* scene = nullptr) {
        if (!scene) scene = engine::Scene::create();
        director()->runWithScene(scene);
        // A new scene takes effect inside the main loop. The zero step applies it without moving
        // timers or actions on.
        director()->mainLoop(0.0f);
        return scene;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->mainLoop(dt);
    }
};

// Keeps one list of call names for the order across all kinds of calls, and separate lists for
// arguments. An entry in a list of arguments belongs to the call of its kind with the same index.
class RecordingRenderer : public engine::Renderer {
public:
    std::vector<engine::QuadCommand> quads;
    std::vector<std::size_t> triangleIndexCounts;
    std::vector<std::string> calls;

    void beginFrame() override { calls.push_back("begin"); }
    void endFrame() override { calls.push_back("end"); }
    void addQuad(const engine::QuadCommand& quad) override {
        quads.push_back(quad);
        calls.push_back("quad");
    }
    void addTriangles(const engine::TrianglesCommand& triangles) override {
        // Keeps the index count alone; the geometry itself is not recorded.
        triangleIndexCounts.push_back(triangles.indexCount);
        calls.push_back("triangles");
    }
    void beginStencil(float, bool) override { calls.push_back("stencil"); }
    void stencilDone() override { calls.push_back("stencilDone"); }
    void endStencil() override { calls.push_back("endStencil"); }
    void pushScissor(const engine::Rect&) override { calls.push_back("pushScissor"); }
    void popScissor() override { calls.push_back("popScissor"); }
    // Start and sweep go into two lists of equal length, and the centre is dropped.
    void beginSectorMask(const engine::Vec2&, float start, float sweep) override {
        sectorStarts.push_back(start);
        sectorSweeps.push_back(sweep);
        calls.push_back("sector");
    }
    void endSectorMask() override { calls.push_back("endSector"); }

    std::vector<float> sectorStarts;
    std::vector<float> sectorSweeps;

    // Empties the five lists together, because their indexes must keep matching.
    void clear() {
        quads.clear();
        triangleIndexCounts.clear();
        calls.clear();
        sectorStarts.clear();
        sectorSweeps.clear();
    }
};

}  // namespace coretest
