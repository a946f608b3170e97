#pragma once

#include "room/event7SubLayerDelegate.h"

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

// The inside of the opened pigeon cage, where the belt lies (item 7).
class event7SubLayer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kBeltTag = 1,
        kBeltSparkleTag = 2,
    };
    static constexpr int kReturnButtonZ = 2;

    static event7SubLayer* create();
    bool init() override;

    void setDelegate(event7SubLayerDelegate* delegate) { delegate_ = delegate; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void addBelt();
    void takeBelt();

    closeUpFrame frame_;
    event7SubLayerDelegate* delegate_ = nullptr;
};
