/*
 * Shows the failure patterns as a grid of tiles and opens the detail page of the one touched. The
 * table view only draws the tiles: its own touch handling is off, and the layer turns the point
 * where a touch ends into a pattern number by arithmetic on the grid constants. Drawing, hit test
 * and touch areas therefore depend on the same constants and on rows counted from the top. The
 * pattern marks decide how a tile looks and whether it opens, and badges are brought up to date
 * each time the layer is entered.
 */
#include "menus/logScene.h"

#include "app/AdWebView.h"
#include "app/AppCommon.h"
#include "app/SEManager.h"
#include "app/buildingKit.h"
#include "app/customButton.h"
#include "app/failureRecord.h"
#include "app/jsonManager.h"
#include "app/screenDoor.h"
#include "items/stageGeometry.h"
#include "menus/newBadge.h"

#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchListenerBinding.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/BackKey.h"
#include "engine/ui/TableView.h"

#include <string>

namespace {

constexpr const char* kTitleFont = "FOT-KurokaneStd-EB.ttf";
constexpr const char* kCountFont = "escape_timeFont.fnt";
constexpr float kTopY = stageGeometry::kScreenHeight;

}  // namespace

engine::Scene* logScene::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(logScene::create());
    return scene;
}

logScene* logScene::create() { return engine::createAutoreleased<logScene>(); }

bool logScene::init() {
    if (!Layer::init()) return false;
    buildingKit::addPicture(this, {"log_background.png", engine::Vec2(stageGeometry::kScreenWidth / 2.0f, kTopY / 2.0f),
                                   0, kBackgroundTag});
    addHeader();
    addCharacters();
    addTable();
    engine::bindTouchListener(this, true);
    // One touch area per tile, named by its pattern number and given in the layer's own space.
    // tileArea must agree with touchPatternNumber, or an area would lead to another tile.
    for (int pattern = 1; pattern <= kRows * kColumns; ++pattern) {
        addTouchArea({std::to_string(pattern), engine::TouchAreaKind::HitArea, engine::TouchAreaSpace::Own,
                      [pattern] { return tileArea(pattern); }});
    }
    showBannerAd();
    // One wave of the arms takes 4 * 0.2 = 0.8 seconds, so it is over before the next call.
    schedule(&logScene::riseHandAnimation, 2.0f);
    return true;
}

void logScene::addHeader() {
    if (auto* back = customButton::create(customButtonType{0}, "log_return.png", "")) {
        const engine::Size size = back->getContentSize();
        back->setPosition(engine::Vec2(size.width - 10.0f, kTopY - size.height / 2.0f - 15.0f));
        back->onTouchEnd([] { screenDoor::back(); });
        addChild(back, 1, kReturnButtonTag);
        engine::ui::BackKey::listen(this, back);
    }
    if (auto* found = engine::Label::createWithBMFont(kCountFont, std::to_string(failureRecord::reachedCount()))) {
        found->setPosition(engine::Vec2(555.0f, 1091.0f));
        addChild(found, 7);
    }
    if (auto* slash = buildingKit::addPicture(this, {"log_slash.png", engine::Vec2(588.0f, 1084.0f), 7}))
        slash->setRotation(-20.0f);
    if (auto* total = engine::Label::createWithBMFont(kCountFont, std::to_string(AppCommon::kPatternCount))) {
        // Subtracting half the width keeps the label's right edge at 635 whatever the number of
        // digits: a label 60 points wide is centred at 605.
        total->setPosition(engine::Vec2(635.0f - total->getContentSize().width / 2.0f, 1091.0f));
        addChild(total, 7);
    }
}

void logScene::addCharacters() {
    buildingKit::addPicture(this, {"log_reru_body.png", engine::Vec2(100.0f, 72.0f), 2});
    if (auto* head = buildingKit::addPicture(this, {"log_reru_head.png", engine::Vec2(100.0f, 80.0f), 3})) {
        // The pivot lies below the picture's lower edge, right of its middle, so the head tilts
        // from the neck rather than spinning about its centre.
        head->setAnchorPoint(engine::Vec2(0.7f, -0.2f));
        const engine::Vec2 nudge(10.0f, 0.0f);
        // One round takes 0.5 + 0.5 + 0.5 + 2.0 = 3.5 seconds. The second move undoes the first
        // and the rotation goes back to 0, so the head doesn't drift however long this repeats.
        auto* tilt = engine::Sequence::create(
            engine::Spawn::create(engine::RotateTo::create(0.5f, -7.0f), engine::MoveBy::create(0.5f, nudge)),
            engine::DelayTime::create(0.5f),
            engine::Spawn::create(engine::RotateTo::create(0.5f, 0.0f), engine::MoveBy::create(0.5f, -nudge)),
            engine::DelayTime::create(2.0f));
        head->runAction(engine::RepeatForever::create(tilt));
    }
    if (auto* dide = buildingKit::addPicture(this, {"log_dide.png", engine::Vec2(540.0f, 0.0f), 5})) {
        dide->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
    }
    if (auto* leftArm =
            buildingKit::addPicture(this, {"log_dide_Leftarm.png", engine::Vec2(508.0f, 100.0f), 4, kLeftArmTag})) {
        // The arms turn about a lower corner, this one the right and the other one the left, so
        // that riseHandAnimation swings them from the shoulder.
        leftArm->setAnchorPoint(engine::Vec2(1.0f, 0.0f));
    }
    if (auto* arm = buildingKit::addPicture(this, {"log_dide_arm.png", engine::Vec2(540.0f, 100.0f), 4, kArmTag})) {
        arm->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
    }
}

void logScene::addTable() {
    // The height of 690 is four rows of 170 plus 10 spare points, which lie below the last row.
    // Filling from the top puts index 0 in the top row, as the hit test expects.
    table_ = engine::ui::TableView::create(this, engine::Size(kTableWidth, kTableHeight));
    table_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    table_->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::TOP_DOWN);
    table_->setPosition(engine::Vec2(kTableLeft, kTableBottom));
    table_->setDelegate(this);
    // Every touch goes through the layer's own hit test instead.
    table_->setTouchEnabled(false);
    addChild(table_);
    table_->reloadData();
}

engine::Size logScene::cellSizeForTable(engine::ui::TableView*) { return engine::Size(kTableWidth, kCellHeight); }

std::ptrdiff_t logScene::numberOfCellsInTableView(engine::ui::TableView*) { return kRows; }

engine::ui::TableViewCell* logScene::tableCellAtIndex(engine::ui::TableView*, std::ptrdiff_t idx) {
    // Cells are built fresh each time; there are only four.
    auto* cell = engine::ui::TableViewCell::create();
    // Each row's titles hang below its tiles, over the top of the next row's base: upper
    // rows are drawn last so their titles stay readable.
    cell->setLocalZOrder(kRows - static_cast<int>(idx));
    if (auto* base = engine::Sprite::create("log_thumbnail_base.png")) {
        base->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        // Raised by 31 points to leave room under the thumbnails for the titles that addTile
        // places near the cell's lower edge.
        base->setPosition(engine::Vec2(-1.0f, 31.0f));
        cell->addChild(base);
    }
    for (int column = 0; column < kColumns; ++column) {
        // Patterns are numbered from 1 along the rows: row index 2, column 1 holds 2 * 3 + 1 + 1 =
        // 8.
        addTile(cell, static_cast<int>(idx) * kColumns + column + 1, column);
    }
    return cell;
}

// The mark picks the look: '0' gives the question mark pictures, anything else the pattern's own
// thumbnail and title, and '2' adds the badge. It is read when the cell is built; afterwards only
// the badge is updated.
void logScene::addTile(engine::Node* cell, int patternNo, int column) {
    const char mark = AppCommon::shareAppCommon()->failurePatternMark(patternNo);
    const float left = kColumnWidth * static_cast<float>(column);
    const std::string thumbnail =
        mark == '0' ? "log_thumbnail_question.png" : "log_thumbnail_" + std::to_string(patternNo) + ".png";
    if (auto* picture = engine::Sprite::create(thumbnail)) {
        picture->setContentSize(engine::Size(174.0f, 101.0f));
        picture->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        picture->setPosition(engine::Vec2(5.0f + left, 49.0f));
        cell->addChild(picture);
    }
    if (mark == '0') {
        buildingKit::addPicture(cell, {"log_text_question.png", engine::Vec2(95.0f + left, 15.0f), 0});
    } else if (auto* title = engine::Label::createWithTTF(jsonManager::shareJsonManager()->failTitle(patternNo),
                                                          kTitleFont, 22.0f)) {
        title->setTextColor(engine::Color4B(111, 51, 16, 255));
        title->setPosition(engine::Vec2(95.0f + left, 5.0f));
        cell->addChild(title);
    }
    if (mark != '2') return;
    if (auto* badge = newBadge::create(10.0f)) {
        badge->setPosition(engine::Vec2(145.0f + left, 125.0f));
        badge->setScale(0.7f);
        // The tag is the column counted from 1, which removeBadgesOfOpenedPatterns uses to find
        // the badge in its cell.
        cell->addChild(badge, 0, column + 1);
    }
}

void logScene::tableCellTouched(engine::ui::TableView*, engine::ui::TableViewCell*) {}

// The rectangle touchPatternNumber gives a pattern's number for.
engine::Rect logScene::tileArea(int pattern) {
    const int column = (pattern - 1) % kColumns;
    const int row = (pattern - 1) / kColumns;
    const float top = kTableBottom + kTableHeight;
    return engine::Rect(kTableLeft + kColumnWidth * static_cast<float>(column),
                        top - kCellHeight * static_cast<float>(row + 1), kColumnWidth, kCellHeight);
}

// The result only tells hit from miss; the number itself goes to selectedPattern_, which a miss
// leaves as it was. For the point (300, 700), 259 / 186 gives column 1 and 290 / 170 gives row 1,
// so pattern 5.
int logScene::touchPatternNumber(const engine::Vec2& point) {
    const float right = kTableLeft + kTableWidth;
    const float top = kTableBottom + kTableHeight;
    // This test must come before the divisions: the casts cut towards zero, so a point just left
    // of or above the grid would otherwise count as column or row 0.
    if (point.x < kTableLeft || point.x > right || point.y < kTableBottom || point.y > top) return 0;
    const int column = static_cast<int>((point.x - kTableLeft) / kColumnWidth);
    const int row = static_cast<int>((top - point.y) / kCellHeight);
    // The right edge and the band below the last row belong to no tile.
    if (column >= kColumns || row >= kRows) return 0;
    selectedPattern_ = row * kColumns + column + 1;
    return 1;
}

bool logScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void logScene::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The grid constants are in layer space, so the touch location is converted first.
    openTileAt(convertToNodeSpace(touch->getLocation()));
}

void logScene::openTileAt(const engine::Vec2& point) {
    // The hit test runs first, so a touch on a tile changes the selection even while busy.
    if (!touchPatternNumber(point) || busy_) return;
    // A question mark opens nothing and leaves the other tiles open to a touch.
    if (AppCommon::shareAppCommon()->failurePatternMark(selectedPattern_) == '0') return;
    // Keeps a second touch from opening another detail page while this one is on its way; onExit
    // clears it, so the tiles respond again on return.
    busy_ = true;
    SEManager::shareSEManager()->playButton();
    screenDoor::openLogDetail(selectedPattern_);
    failureRecord::markOpened(selectedPattern_);
}

// The arms swing in mirror image. Each gets a sequence of its own, as one action can't drive two
// nodes. The angles are absolute, so repeated waves don't add up.
void logScene::riseHandAnimation(float) {
    const auto wave = [](float first, float second) {
        return engine::Sequence::create(engine::RotateTo::create(0.2f, first), engine::RotateTo::create(0.2f, second),
                                        engine::RotateTo::create(0.2f, first), engine::RotateTo::create(0.2f, second));
    };
    if (auto* leftArm = getChildByTag(kLeftArmTag)) leftArm->runAction(wave(-10.0f, 10.0f));
    if (auto* arm = getChildByTag(kArmTag)) arm->runAction(wave(10.0f, -10.0f));
}

void logScene::onEnter() {
    Layer::onEnter();
    removeBadgesOfOpenedPatterns();
    if (bannerView_) bannerView_->setVisible(true);
}

// Goes through the whole grid rather than just the selected tile, because the arrows of the detail
// page may have opened several patterns since the last visit.
void logScene::removeBadgesOfOpenedPatterns() {
    auto* app = AppCommon::shareAppCommon();
    for (int row = 0; row < kRows; ++row) {
        auto* cell = table_->cellAtIndex(row);
        // The table may have no cell in place for a row; then there is no badge to remove.
        if (!cell) continue;
        for (int column = 1; column <= kColumns; ++column) {
            if (app->failurePatternMark(row * kColumns + column) == '2') continue;
            if (auto* badge = cell->getChildByTag(column)) badge->removeFromParentAndCleanup(true);
        }
    }
}

void logScene::onExit() {
    busy_ = false;
    if (bannerView_) bannerView_->setVisible(false);
    Layer::onExit();
}

void logScene::showBannerAd() {
    bannerView_ = AdWebView::create(AdWebView::kBanner, engine::Vec2::ZERO, AdWebView::bannerUrl("fail_banner.html"));
    if (bannerView_) addChild(bannerView_, AdWebView::kZOrder);
}
