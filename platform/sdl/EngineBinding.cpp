/*
 * Hooks a render and a font backend into the engine's singletons, then starts an application on
 * them. The constructor lends its own renderer to the Director, and the destructor undoes those
 * links. askedForAttributes carries one fact from surfaceAttributes to launch, so the same
 * application is not asked twice.
 */
#include "EngineBinding.h"

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontCache.h"

namespace platform {

namespace {
// The application whose surface attributes were asked for before its surface was made.
const engine::Application* askedForAttributes = nullptr;
}  // namespace

// With no application yet, nothing is remembered, so launch will ask for the attributes itself.
const engine::GLContextAttrs& EngineBinding::surfaceAttributes() {
    if (engine::Application* app = engine::Application::getInstance()) {
        app->initGLContextAttrs();
        askedForAttributes = app;
    }
    return engine::GLView::getGLContextAttrs();
}

EngineBinding::EngineBinding(engine::backend::RenderBackend& render, engine::backend::FontBackend& fonts)
    : _renderer(&render, engine::Size(engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT)) {
    engine::TextureCache::getInstance()->setBackend(&render);
    engine::FontCache::getInstance()->setFontBackend(&fonts);
    engine::Director::getInstance()->setRenderer(&_renderer);
}

// Scenes go first, then each cache is emptied while its backend is still set. The Director must
// drop its pointer to _renderer, which dies with this object.
EngineBinding::~EngineBinding() {
    engine::Director::reset();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::FontCache::getInstance()->clear();
    engine::FontCache::getInstance()->setFontBackend(nullptr);
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setBackend(nullptr);
}

bool EngineBinding::launch(engine::Application& app, float frameWidth, float frameHeight) {
    if (askedForAttributes != &app) app.initGLContextAttrs();
    // Cleared before start-up can fail, so a later launch asks again.
    askedForAttributes = nullptr;
    if (!app.applicationDidFinishLaunching()) return false;
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) {
        engine::GLView* view = engine::GLView::createWithRect("tavrel", engine::Rect(0, 0, frameWidth, frameHeight));
        view->setDesignResolutionSize(engine::Director::DESIGN_WIDTH, engine::Director::DESIGN_HEIGHT,
                                      engine::ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
    }
    // Start-up may have chosen another design size than the constructor's.
    syncDesignSize();
    return true;
}

void EngineBinding::syncDesignSize() {
    const engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!view) return;
    const engine::Size design = view->getDesignResolutionSize();
    // A size with a zero side, such as 0 x 640, leaves the renderer's previous one in place.
    if (design.width > 0 && design.height > 0) _renderer.setDesignSize(design);
}

}  // namespace platform
