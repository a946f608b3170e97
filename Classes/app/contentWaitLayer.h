#pragma once
// Shown over the last screen while the screen the player asked for waits for its content
// (a page still downloading the rescue's pictures): the screen dimmed, a loading word whose
// dots run, and no touch gets through. It opens the screen itself once the content is there.
#include "engine/core/Layer.h"

#include <functional>

namespace engine {
class Label;
}

class contentWaitLayer : public engine::Layer {
public:
    using Opener = std::function<void()>;

    // Opens at once when the content is there (nothing is shown then), else puts the layer
    // over the running scene until it is.
    static void openWhenArrived(Opener open);

    bool init() override;
    void update(float dt) override;
    std::string getDescription() const override { return "contentWaitLayer"; }

private:
    static contentWaitLayer* create();
    void runDots(float dt);

    Opener open_;
    engine::Label* word_ = nullptr;
    float shownFor_ = 0.0f;
};
