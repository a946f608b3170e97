#pragma once

#include "engine/ui/PageView.h"

// The stage select's three swipeable stage pictures: normal, hard and coming soon. Page i
// is a layout with tag i holding an image view (tag 1) of "stage_base_<i + 1>.png".
class stageSelectPageView : public engine::ui::PageView {
public:
    static constexpr int kPageCount = 3;
    static constexpr int kImageTag = 1;
    static constexpr float kScrollThreshold = 20.0f;

    static stageSelectPageView* create();
    bool init() override;

    // Turns to the page in the time a swipe takes; an index outside the pages does nothing.
    void scrollToPage(std::ptrdiff_t index) override;

private:
    void addStagePage(int index);
};
