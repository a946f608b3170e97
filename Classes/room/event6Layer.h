#pragma once

#include "room/event6ItemSprite.h"

#include "engine/core/Layer.h"
#include "engine/core/Vector.h"

#include <array>
#include <vector>

// The banquet table, a lasting part of the room rather than a close-up. Each finger on a
// dish lifts it; with the chicken, the meat and the ham held at once (three fingers) the
// lobster cracks open and shows a trumpet, which a touch takes (item 6). Lifting any
// finger drops every dish. Positions are in the table's own space.
class event6Layer : public engine::Layer {
public:
    enum Tag {
        kChickenTag = 1,
        kMeatTag = 2,
        kHamTag = 3,
        kTrumpetTag = 4,
        kLobsterTag = 5,
    };
    static constexpr int kDishCount = 3;
    static constexpr float kLift = 30.0f;

    static event6Layer* create();
    bool init() override;

    void postDefaultSprite();
    // Checks, once a frame while fingers are down, whether all three dishes are held.
    void update(float dt) override;
    void clearEvent();
    void resetTouchItem();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    int getHeldCount() const { return heldCount_; }
    bool isCleared() const { return cleared_; }

private:
    void liftDishesAt(const engine::Vec2& point);
    void takeTrumpetAt(const engine::Vec2& point);

    int heldCount_ = 0;
    std::array<engine::Vec2, kDishCount> homes_{};
    bool cleared_ = false;
    engine::Vector<event6ItemSprite*> dishes_;
};
