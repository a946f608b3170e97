/*
 * Ties a close-up's ways of closing to one stored report: the arrow calls close(), and the swipe
 * test compares a touch's end with the start kept by touchBegan().
 */
#include "room/closeUpFrame.h"

#include "app/AppCommon.h"
#include "room/closeUpReturnButton.h"

#include "engine/events/Touch.h"
#include "engine/ui/BackKey.h"

#include <utility>

void closeUpFrame::build(engine::Node* closeUp, int returnButtonZ, std::function<void()> report) {
    report_ = std::move(report);
    // The arrow's callback holds `this`, so the frame must stay in place while the arrow can be
    // pressed.
    auto* arrow = closeUpReturnButton::addTo(closeUp, returnButtonZ, [this] { close(); });
    // A close-up hidden by scaling it away leaves the key to the screen behind.
    engine::ui::BackKey::listen(closeUp, arrow);
}

void closeUpFrame::touchBegan(const engine::Touch* touch) { touchStart_ = touch->getLocation(); }

bool closeUpFrame::isSwipeDown(const engine::Touch* touch) const {
    return AppCommon::checkUnderSwipe(touchStart_, touch->getLocation());
}

void closeUpFrame::close() const {
    // Before build() there is no report and closing does nothing.
    if (report_) report_();
}
