#pragma once

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

#include <vector>

namespace engine {
class EventListenerTouchOneByOne;
class Ref;
}  // namespace engine
class closeUpDelegate;

// The model-aircraft close-up: a 3 x 3 grid of squares, an ON button and the aircraft in
// its case. Holding ON fades in the map of the squares to choose; pressing ON with exactly
// those squares on opens the case, and the aircraft can be taken (item 2).
class event2Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kOnButtonTag = 1,
        kMapTag = 2,
        kBaseTag = 3,
        kCaseTag = 4,
        kAircraftTag = 5,
        // The menu of grid square i is tagged kFirstSquareMenuTag + i, its toggle
        // kFirstSquareTag + i.
        kFirstSquareMenuTag = 6,
        kFirstSquareTag = 50,
        // The sparkle over the aircraft once the case opens; it goes with the aircraft.
        kAircraftSparkleTag = 60,
    };
    enum State {
        kCaseClosed = 0,
        kCaseOpened = 1,
        kAircraftTaken = 2
    };
    static constexpr int kSquareCount = 9;
    static constexpr int kMapFullOpacity = 255;
    // Once fully shown the map drops back to this and climbs again while ON stays held.
    static constexpr int kMapPulseOpacity = 225;

    static event2Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 2;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    void createSelectButton();
    void selectToggle(engine::Ref* sender);
    // One step of the map's fade while ON is held.
    void countTimer(float dt);
    void resetHideItem();
    void event2Clear();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getState() const { return state_; }
    int getMapOpacity() const { return mapOpacity_; }
    const std::vector<int>& getSelection() const { return selection_; }
    const std::vector<int>& getAnswer() const { return answer_; }
    int getAnswerIndex() const { return answerIndex_; }

private:
    void chooseAnswer();
    void addPictures();
    void pressOnButton();
    void takeAircraft();
    bool isOnChild(int tag, const engine::Vec2& point) const;

    int mapOpacity_ = 0;
    bool onLatch_ = false;
    // A touch that began on ON is never read as a swipe: its start point is not kept.
    bool touchOnButton_ = false;
    int state_ = kCaseClosed;
    bool solvable_ = false;
    std::vector<int> selection_;
    std::vector<int> answer_;
    int answerIndex_ = 0;
    closeUpFrame frame_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    closeUpDelegate* delegate_ = nullptr;
};
