#include "room/closeUpFrame.h"

#include "app/AppCommon.h"
#include "room/closeUpReturnButton.h"

#include "engine/events/Touch.h"

#include <utility>

void closeUpFrame::build(engine::Node* closeUp, int returnButtonZ, std::function<void()> report) {
    report_ = std::move(report);
    closeUpReturnButton::addTo(closeUp, returnButtonZ, [this] { close(); });
}

void closeUpFrame::touchBegan(const engine::Touch* touch) { touchStart_ = touch->getLocation(); }

bool closeUpFrame::isSwipeDown(const engine::Touch* touch) const {
    return AppCommon::checkUnderSwipe(touchStart_, touch->getLocation());
}

void closeUpFrame::close() const {
    if (report_) report_();
}
