#pragma once
// A scroll view showing a list of cells from a data source. Only the cells that intersect
// the view exist; cells that scroll away wait in a pool for dequeueCell(). Vertical tables
// fill top-down (row 0 at the top) or bottom-up; content shorter than the view sits at its
// top, leaving the gap below the last row.

#include "engine/ui/ScrollView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <cstddef>
#include <vector>

namespace engine::ui {

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder {
        TOP_DOWN,
        BOTTOM_UP
    };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    std::string getDescription() const override { return "TableView"; }

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // The table delegate also hears the scroll notifications.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Drops every cell, asks the data source again and shows the start of the table.
    void reloadData();
    // Asks the data source again for one cell (if it is in view).
    void updateCellAtIndex(std::ptrdiff_t idx);
    // The cell that exists for `idx` now, or null (not built, or out of view).
    TableViewCell* cellAtIndex(std::ptrdiff_t idx) const;
    // A cell that scrolled away, for reuse, or null.
    TableViewCell* dequeueCell();
    std::ptrdiff_t numberOfCells() const { return static_cast<std::ptrdiff_t>(_cellStarts.size()) - 1; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void onScrolled() override;
    void layOutCells();
    void fillVisibleCells();
    void recycleCell(TableViewCell* cell);
    void placeCell(TableViewCell* cell, std::ptrdiff_t idx);
    bool isVertical() const { return _direction != Direction::HORIZONTAL; }
    // Distance of a container point from the table's start edge, along the scroll axis.
    float distanceFromStart(const Vec2& containerPoint) const;
    // The index whose span holds the distance, clamped to the table.
    std::ptrdiff_t indexAtDistance(float distance) const;
    TableViewCell* cellAtWorldPoint(const Vec2& worldPoint) const;
    void unhighlightTouchedCell();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _cellStarts;  // start of each cell along the axis, plus the end
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    std::ptrdiff_t _touchedIdx = TableViewCell::INVALID_INDEX;
};

}  // namespace engine::ui
