#pragma once

#include "engine/core/Layer.h"

#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class tutorialLayerDelegate;

// The talking character with the tutorial's lines. In the stage (escape mode) the player
// pages through the lines with a button until the gasp at 5 seconds left; on the first
// game-over screen (failure mode) it shows the last line and a close button. It takes every
// touch while it is shown.
class tutorialLayer : public engine::Layer {
public:
    enum Tag {
        kFrameTag = 1,
        kCharaTag = 2
    };
    enum CharaTag {
        kMouthTag = 3
    };
    enum FrameTag {
        kTextTag = 4,
        kIconRowTag = 5,
        kNextButtonTag = 6,
        kGaspTag = 7,
        kCloseButtonTag = 8
    };
    enum class Mode {
        Common,
        Escape,
        Failure
    };
    static constexpr const char* kGaspText = "あ…しまっ…";

    static tutorialLayer* create();
    bool init() override;

    void createEscapeLayer();
    void createFailureLayer();
    void mouthAnimation(float dt);
    void charaSurprised();

    // The next button, as a touch ending on it works it.
    void pressNextButton();
    void pressCloseButton();

    void setDelegate(tutorialLayerDelegate* delegate) { delegate_ = delegate; }
    bool isSurprised() const { return surprised_; }
    // The 1-based number of the line shown.
    int lineNumber() const { return lineNumber_; }
    Mode mode() const { return mode_; }
    bool isIconRowVisible() const;

    // The line after `line` of `count` lines in escape mode: the one after it, or from line
    // count - 1 on back to the loop index (1 when the index names no line).
    static int nextLineNumber(int line, int count, int loopIndex);

private:
    void addFrame();
    void addCharacter();
    void addIconRow(engine::Sprite* frame);
    void swallowTouches();
    void showLine(int number);

    int lineNumber_ = 1;
    tutorialLayerDelegate* delegate_ = nullptr;
    bool surprised_ = false;
    Mode mode_ = Mode::Common;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Label* text_ = nullptr;
    engine::Node* iconRow_ = nullptr;
};
