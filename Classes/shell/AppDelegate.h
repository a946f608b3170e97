#pragma once

#include "engine/core/Application.h"

#include <string>
#include <vector>

// The application object: configures the surface, the resource search order and the
// shared caches at launch, runs the first scene, and reacts to the app moving between
// background and foreground. It holds no game state.
class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Where bare content names are looked up, first match wins.
    static const std::vector<std::string>& resourceSearchPaths();
    // The sprite-sheet atlases loaded at launch, in load order.
    static const std::vector<std::string>& spriteAtlases();
    // Gives the door between screens what builds each screen; done at launch.
    static void installScreenOpeners();

private:
    void setUpView();
    void loadContent();
    void resetFailureRecordUntilFirstFailure();
    void storeFrameWidths();
};
