#pragma once
// Shown over the last screen while the screen the player asked for waits for its content
// (a page still downloading the stage's or the rescue's pictures): the screen dimmed, a
// loading word whose dots run (running squares while the outline font itself is still to
// come), and no touch gets through. It opens the screen itself once the content is there.
#include "app/laterContent.h"
#include "engine/core/Layer.h"

#include <functional>
#include <vector>

namespace engine {
class Label;
}

class contentWaitLayer : public engine::Layer {
public:
    using Opener = std::function<void()>;

    // Opens at once when the part of the content is there (nothing is shown then), else puts
    // the layer over the running scene until it is.
    static void openWhenArrived(laterContent::Part part, Opener open);

    bool init() override;
    void update(float dt) override;
    std::string getDescription() const override { return "contentWaitLayer"; }

private:
    static contentWaitLayer* create();
    void addWord();
    void addSquares();
    void runDots(float dt);

    laterContent::Part part_ = laterContent::Part::whole;
    Opener open_;
    engine::Label* word_ = nullptr;
    std::vector<engine::Node*> squares_;
    float shownFor_ = 0.0f;
};
