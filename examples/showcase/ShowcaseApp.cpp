/*
 * Builds the whole screen in code at launch and hands the finished scene to the Director. The
 * view, the design size and the search path are set first, because the positions and the button's
 * file names depend on them. Most pictures go from memory into the texture cache, while the two
 * button faces are written as PNG files and loaded back by name. After launch the only state that
 * changes here is the click count, raised by the button's listener and shown in a label.
 */
#include "ShowcaseApp.h"

#include "ShowcaseArt.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace showcase {

using engine::Color3B;
using engine::Color4B;
using engine::Color4F;
using engine::Vec2;

namespace {

// The key names the texture in the cache, so different pictures need different keys: the glows of
// 160 and 180 use showcase/glow and showcase/glow-lens.
engine::Sprite* spriteOf(const engine::backend::Image& image, const std::string& key) {
    return engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(image, key));
}

// The repeated action should end where it began, or the sprite drifts or jumps with each round.
engine::Action* forever(engine::ActionInterval* action) { return engine::RepeatForever::create(action); }

}  // namespace

ShowcaseApp::ShowcaseApp(std::string workFolder, std::string fontFile)
    : _workFolder(std::move(workFolder)), _fontFile(std::move(fontFile)) {}

bool ShowcaseApp::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("tavrel showcase"));
    // Positions below are in this 640 by 1136 space, with x 320 as the middle. EXACT_FIT stretches
    // each axis on its own to fill the view.
    director->getOpenGLView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::EXACT_FIT);
    // Has to come before addButton, which names its pictures without a folder.
    engine::FileUtils::getInstance()->addSearchPath(_workFolder, true);

    engine::Scene* scene = engine::Scene::create();
    // Added first so that it lies behind everything else.
    scene->addChild(engine::LayerColor::create(Color4B(24, 32, 56, 255)));
    addSprites(scene);
    addLoupe(scene);
    addFountain(scene);
    addTexts(scene);
    addButton(scene);
    director->runWithScene(scene);
    return true;
}

void ShowcaseApp::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void ShowcaseApp::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }

void ShowcaseApp::addSprites(engine::Scene* scene) {
    const auto picture = ShowcaseArt::quadrants(120, 90);
    engine::Sprite* plain = spriteOf(picture, "showcase/quadrants");
    plain->setPosition(110, 820);
    scene->addChild(plain);

    engine::Sprite* turning = spriteOf(picture, "showcase/quadrants");
    turning->setPosition(320, 820);
    // A full turn in 4 seconds, 90 degrees a second, so the repeat has no visible seam.
    turning->runAction(forever(engine::RotateBy::create(4.0f, 360.0f)));
    scene->addChild(turning);

    engine::Sprite* mirrored = spriteOf(picture, "showcase/quadrants");
    mirrored->setPosition(530, 820);
    mirrored->setFlippedX(true);
    // Stretches the 120 by 90 picture to 144 by 72.
    mirrored->setScale(1.2f, 0.8f);
    scene->addChild(mirrored);

    // Additive light: its opacity dims what it adds.
    engine::Sprite* light = spriteOf(ShowcaseArt::glow(160), "showcase/glow");
    // Same spot as the turning sprite and added after it, so the light falls on top of it.
    light->setPosition(320, 820);
    light->setColor(Color3B(255, 180, 80));
    light->setBlendFunc(engine::BlendFunc::ADDITIVE);
    // One pulse takes 1.6 seconds: down to 60, then back to the full 255 it started from.
    light->runAction(
        forever(engine::Sequence::create(engine::FadeTo::create(0.8f, 60), engine::FadeTo::create(0.8f, 255))));
    scene->addChild(light);
}

void ShowcaseApp::addLoupe(engine::Scene* scene) {
    // The lens serves only as a stencil: its alpha decides where the stripes show, and the glow
    // itself is not drawn.
    engine::Sprite* lens = spriteOf(ShowcaseArt::glow(180), "showcase/glow-lens");
    engine::ClippingNode* loupe = engine::ClippingNode::create(lens);
    // Lens pixels with alpha above 0 let the stripes through, which gives a round opening instead
    // of the full 180 by 180 square.
    loupe->setAlphaThreshold(0.0f);
    loupe->setPosition(140, 560);
    engine::Sprite* inside = spriteOf(ShowcaseArt::stripes(260, 260), "showcase/stripes");
    // The stripes reach 40 past the lens on each side, (260 - 180) / 2, so a shift of 20 never
    // bares their edge.
    inside->runAction(forever(engine::Sequence::create(engine::MoveBy::create(1.0f, Vec2(0, -20)),
                                                       engine::MoveBy::create(1.0f, Vec2(0, 20)))));
    loupe->addChild(inside);
    scene->addChild(loupe);
}

void ShowcaseApp::addFountain(engine::Scene* scene) {
    engine::ParticleConfig config;
    // At 120 a second and 1.6 seconds of life, about 192 particles are alive at once, just under
    // this limit.
    config.totalParticles = 200;
    config.emissionRate = 120;
    config.life = 1.6f;
    config.lifeVariance = 0.3f;
    config.angle = 90;
    config.angleVariance = 20;
    config.startSize = 28;
    config.startSizeVariance = 8;
    config.endSize = 6;
    config.startColor = Color4F(1.0f, 0.6f, 0.2f, 1.0f);
    // Alpha 0 at the end lets a particle fade out instead of vanishing.
    config.endColor = Color4F(1.0f, 0.1f, 0.3f, 0.0f);
    config.blendFunc = engine::BlendFunc::ADDITIVE;
    // A particle shot straight up at 300 slows to a stop after about 1.15 seconds, 300 / 260, and
    // falls for the rest of its life.
    config.gravityMode.gravity = Vec2(0, -260);
    config.gravityMode.speed = 300;
    config.gravityMode.speedVariance = 60;
    auto* texture = engine::TextureCache::getInstance()->addImage(ShowcaseArt::glow(32), "showcase/spark");
    engine::ParticleSystemQuad* fountain = engine::ParticleSystemQuad::createWithConfig(config, texture);
    // Without the particle system the rest of the screen still comes up.
    if (!fountain) return;
    fountain->setPosition(470, 460);
    scene->addChild(fountain);
}

void ShowcaseApp::addTexts(engine::Scene* scene) {
    engine::Label* title = engine::Label::createWithTTF("タブレル エンジン見本", _fontFile, 44);
    title->setPosition(320, 1040);
    title->setColor(Color3B(255, 230, 150));
    scene->addChild(title);

    engine::Label* body = engine::Label::createWithTTF(
        "箱の幅で折り返す日本語の文章です。行の高さと文字の間隔も変えられます。", _fontFile, 26, engine::Size(520, 120),
        engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    body->setLineHeight(36);
    body->setAdditionalKerning(-1);
    // The position now means the top left corner: the box runs from x 60 to 580 and from y 980
    // down to 860.
    body->setAnchorPoint(Vec2(0, 1));
    body->setPosition(60, 980);
    body->setColor(Color3B(220, 220, 235));
    scene->addChild(body);

    engine::Label* gasp = engine::Label::createWithTTF("あ…しまっ…", _fontFile, 60);
    gasp->setAdditionalKerning(-12);
    gasp->setColor(Color3B(255, 60, 60));
    gasp->setPosition(470, 660);
    gasp->setRotation(-8);
    scene->addChild(gasp);
}

void ShowcaseApp::addButton(engine::Scene* scene) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::backend::RenderBackend* backend = textures->getBackend();
    // Both files must exist before the button is created from them.
    backend->savePng(ShowcaseArt::buttonFace(300, 100, Color4B(70, 160, 240, 255)),
                     _workFolder + "/showcase_button.png");
    backend->savePng(ShowcaseArt::buttonFace(300, 100, Color4B(240, 140, 60, 255)),
                     _workFolder + "/showcase_button_pressed.png");

    engine::ui::Button* button = engine::ui::Button::create("showcase_button.png", "showcase_button_pressed.png");
    button->setPosition(Vec2(320, 200));
    engine::Label* caption = engine::Label::createWithTTF("押してね", _fontFile, 34);
    // In the button's own coordinates, the middle of the 300 by 100 face.
    caption->setPosition(150, 50);
    button->addChild(caption);
    // The scene keeps the label alive; _counter is a plain pointer that the listener below uses.
    _counter = engine::Label::createWithTTF("押した回数: 0", _fontFile, 30);
    _counter->setPosition(320, 110);
    scene->addChild(_counter);
    // Captures the app itself, which therefore has to outlive the button.
    button->addClickEventListener([this](engine::Ref*) {
        ++_clicks;
        _counter->setString("押した回数: " + std::to_string(_clicks));
    });
    scene->addChild(button);
}

}  // namespace showcase
