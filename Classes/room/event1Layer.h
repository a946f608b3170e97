#pragma once

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
}  // namespace engine
class closeUpDelegate;

// The photo-frame close-up: three red buttons around a framed photo and a blue slider
// beside it. Holding the slider down fades in the hint of the button order; the right
// order swings the frame aside and shows the stone behind it (item 1).
class event1Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kStoneTag = 1,
        kFrameTag = 2,
        kPhotoTag = 3,
        kHintTag = 4,
        kSliderTag = 5,
        // The red buttons: a button's value (0 bottom, 1 left, 2 top) is its tag minus 6.
        kBottomButtonTag = 6,
        kLeftButtonTag = 7,
        kTopButtonTag = 8,
    };
    enum State {
        kUnsolved = 0,
        kSolved = 1,
        kStoneTaken = 2
    };
    // The slider has to come this far below its rest height for the hint to fade in.
    static constexpr float kSliderPull = 80.0f;
    static constexpr int kHintFadeStep = 15;

    static event1Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 1;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    void checkAnswer();
    // One fade step of the hint picture.
    void countTimer(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getState() const { return state_; }
    const std::vector<int>& getAnswer() const { return answer_; }
    const std::vector<int>& getInput() const { return input_; }
    // Which of the answer list's sequences this visit asks for.
    int getAnswerIndex() const { return answerIndex_; }
    float getSliderRestY() const { return sliderRestY_; }

private:
    void chooseAnswer();
    void addPictures();
    void addRedButtons(const engine::Rect& frame);
    void pressRedButton(int value);
    void solve();
    void clearInput();
    void pressSlider();
    void dragSlider(const engine::Vec2& point);
    void releaseSlider();
    void takeStone();
    bool isOnChild(int tag, const engine::Vec2& point) const;

    std::vector<int> answer_;
    std::vector<int> input_;
    std::vector<engine::Sprite*> arrows_;
    int state_ = kUnsolved;
    int answerIndex_ = 0;
    float sliderX_ = 0.0f;
    float sliderRestY_ = 0.0f;
    closeUpFrame frame_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    closeUpDelegate* delegate_ = nullptr;
};
