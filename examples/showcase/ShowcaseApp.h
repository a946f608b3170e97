#pragma once
// One screen with the engine's drawing features: sprites turned, mirrored and scaled,
// additive glow, a stencil-clipped picture, Japanese outline text (wrapped in a box, with
// line height and kerning), a particle fountain and a button that counts its clicks.

#include "engine/core/Application.h"

#include <string>

namespace engine {
class Label;
class Scene;
}  // namespace engine

namespace showcase {

class ShowcaseApp : public engine::Application {
public:
    // `workFolder` receives the button pictures, which buttons load as files.
    ShowcaseApp(std::string workFolder, std::string fontFile);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    int clicks() const { return _clicks; }

private:
    void addSprites(engine::Scene* scene);
    void addTexts(engine::Scene* scene);
    void addLoupe(engine::Scene* scene);
    void addFountain(engine::Scene* scene);
    void addButton(engine::Scene* scene);

    std::string _workFolder;
    std::string _fontFile;
    engine::Label* _counter = nullptr;
    int _clicks = 0;
};

}  // namespace showcase
