#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

namespace engine::ui {
class TableView;
}

// The failure log: the twelve failure patterns in a 4 x 3 grid, a thumbnail and title for
// each pattern met, a question mark for the others and a blinking "new!" badge on those
// not yet opened, with the count found. Touching a met pattern opens its detail and marks
// it as opened.
class AdWebView;

class logScene : public engine::Layer, public engine::ui::TableViewDataSource, public engine::ui::TableViewDelegate {
public:
    enum Tag {
        kBackgroundTag = 0,
        kReturnButtonTag = 1,
        kLeftArmTag = 4,
        kArmTag = 5
    };
    static constexpr int kRows = 4;
    static constexpr int kColumns = 3;
    static constexpr float kColumnWidth = 186.0f;
    static constexpr float kCellHeight = 170.0f;
    // The grid's rectangle in the layer.
    static constexpr float kTableLeft = 41.0f;
    static constexpr float kTableBottom = 300.0f;
    static constexpr float kTableWidth = 558.0f;
    static constexpr float kTableHeight = 690.0f;

    static engine::Scene* createScene();
    static logScene* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 1 when the point (layer space) lies on one of the twelve tiles, which becomes the
    // selected pattern; 0 otherwise.
    int touchPatternNumber(const engine::Vec2& point);
    static engine::Rect tileArea(int pattern);
    void riseHandAnimation(float dt);
    void showBannerAd();

    int selectedPattern() const { return selectedPattern_; }
    bool isBusy() const { return busy_; }
    engine::ui::TableView* tableView() const { return table_; }

    // Every touch is claimed; where one ends opens the tile there.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Table data source and delegate.
    engine::Size cellSizeForTable(engine::ui::TableView* table) override;
    engine::ui::TableViewCell* tableCellAtIndex(engine::ui::TableView* table, std::ptrdiff_t idx) override;
    std::ptrdiff_t numberOfCellsInTableView(engine::ui::TableView* table) override;
    void tableCellTouched(engine::ui::TableView* table, engine::ui::TableViewCell* cell) override;

private:
    void addHeader();
    void addCharacters();
    void addTable();
    void addTile(engine::Node* cell, int patternNo, int column);
    void openTileAt(const engine::Vec2& point);
    void removeBadgesOfOpenedPatterns();

    // Owned as a child of this layer.
    engine::ui::TableView* table_ = nullptr;
    int selectedPattern_ = 0;
    bool busy_ = false;
    // The banner ad; a child of the layer.
    AdWebView* bannerView_ = nullptr;
};
