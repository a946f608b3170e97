#pragma once
// Ties the engine's shared services to one set of backends for as long as it lives: the
// Director draws through a BatchRenderer on the render backend, textures and fonts load
// through it. Destroying it tears the scenes down and unhooks everything, in an order
// that leaves no texture pointing into a dead backend.

#include "engine/render/BatchRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/text/FontBackend.h"

namespace engine {
class Application;
struct GLContextAttrs;
}  // namespace engine

namespace platform {

class EngineBinding {
public:
    EngineBinding(engine::backend::RenderBackend& render, engine::backend::FontBackend& fonts);
    ~EngineBinding();

    EngineBinding(const EngineBinding&) = delete;
    EngineBinding& operator=(const EngineBinding&) = delete;

    engine::BatchRenderer& renderer() { return _renderer; }
    // Platforms call this before they make their surface: the application that already
    // exists (if any) states its surface attributes now, as it expects to.
    static const engine::GLContextAttrs& surfaceAttributes();
    // Runs the application's start-up: surface attributes (unless given already), then
    // launch; installs a view of the given frame size if the application did not make
    // one. False when the game says it cannot start.
    bool launch(engine::Application& app, float frameWidth, float frameHeight);
    // Keeps the renderer's design size equal to the view's (the game may change it).
    void syncDesignSize();

private:
    engine::BatchRenderer _renderer;
};

}  // namespace platform
