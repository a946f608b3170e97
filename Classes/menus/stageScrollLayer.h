#pragma once

#include "engine/core/Layer.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace engine {
class Sprite;
namespace ui {
class ScrollView;
}
}  // namespace engine

// The strip of the three stage captions above the stage pictures. It follows the page view
// (the stage select sets its position every frame) and never scrolls past its first or last
// caption; the current page's caption pulses.
class stageScrollLayer : public engine::Layer, public engine::ui::ScrollViewDelegate {
public:
    static constexpr float kViewHeight = 269.0f;
    static constexpr float kViewY = 628.5f;
    static constexpr int kCaptionCount = 3;

    static stageScrollLayer* create();
    bool init() override;

    void setExpansionAnimation(engine::Sprite* sprite);
    void setScrollPosition(float x);
    // The caption of that page (0 to 2) starts pulsing, the others stop.
    void getPageNumber(int page);
    void setTouchEnabled(bool enabled);

    void scrollViewDidScroll(engine::ui::ScrollView* view) override;
    void scrollViewDidZoom(engine::ui::ScrollView* view) override;

    engine::ui::ScrollView* scrollView() const { return scrollView_; }
    engine::Sprite* caption(int tag) const;

private:
    // Owned as a child of this layer.
    engine::ui::ScrollView* scrollView_ = nullptr;
};
