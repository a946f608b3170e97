#pragma once

#include "room/closeUpFrame.h"

#include "engine/core/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
}
class closeUpDelegate;

// The book close-up (hard mode): every touch on the book turns a page, and a line about
// goggles darkens into view; after the fifteenth page the goggles lie on the book (item 3).
class event3Layer : public engine::Layer {
public:
    enum Tag {
        kBackgroundTag = 0,
        kBookTag = 1,
        kTextTag = 2,
        kPageTag = 3,
        kPageButtonTag = 5,
        kGogglesTag = 6,
    };
    static constexpr int kLastPage = 15;

    static event3Layer* create();
    bool init() override;

    // The hot spot that opens this close-up; the close-up names itself by it in its reports.
    static constexpr int kArea = 3;
    void setDelegate(closeUpDelegate* delegate) { delegate_ = delegate; }

    void postDefaultSprite();
    void flipPageAniamtion();
    // The text's opacity after a page: the page count raised to 2.1 (1 to 255 for pages 1 to 14).
    static int textOpacityForPage(int page);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int getPageCount() const { return pageCount_; }

private:
    void turnPage();
    void addGoggles();

    int pageCount_ = 0;
    closeUpFrame frame_;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    closeUpDelegate* delegate_ = nullptr;
};
