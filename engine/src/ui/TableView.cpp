/*
 * Shows a long list of cells while keeping only those in view as children. reloadData asks the
 * data source for sizes and records where every cell starts; scrolling then compares the visible
 * span with those starts. Cells that leave the span go to a free list, from which the data source
 * can take them again with dequeueCell. Positions along the list are handled as distances from its
 * start, so the same search serves horizontal, top-down and bottom-up tables. A touch highlights a
 * cell and counts as a tap unless it turns into a scroll.
 */
#include "engine/ui/TableView.h"

#include "engine/events/Touch.h"

#include <algorithm>

namespace engine::ui {

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    // Only stored here: the data source is not asked for cells until reloadData.
    table->_dataSource = dataSource;
    return autoreleaseOrDelete(table, table->initWithViewSize(viewSize, container));
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    _direction = Direction::VERTICAL;
    // The list of starts holds at least the 0, so back() is valid even before the first load.
    _cellStarts.assign(1, 0.0f);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    _tableDelegate = delegate;
    // Both pointers are set: the base class reports scrolling through its own, and the table
    // reports cell events through _tableDelegate.
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    if (!_cellsUsed.empty()) reloadData();
}

// ---- Cells ----

void TableView::reloadData() {
    while (!_cellsUsed.empty()) recycleCell(_cellsUsed.back());
    // Indices may mean other cells after a reload, so a touch in progress no longer selects one.
    _touchedIdx = TableViewCell::INVALID_INDEX;
    layOutCells();
    // Show the start of the table: its top for a top-down list, its left end otherwise.
    const bool startAtTop = isVertical() && _fillOrder == VerticalFillOrder::TOP_DOWN;
    setContentOffset(startAtTop ? minContainerOffset() : maxContainerOffset());
    // Called directly because setContentOffset does nothing when the offset is already right, and
    // then onScrolled would not fill the view.
    fillVisibleCells();
}

// Stores running totals with one entry more than there are cells: heights 50, 60 and 70 give 0,
// 50, 110, 180. Cell i spans entries i to i + 1, and the last entry is the full length.
void TableView::layOutCells() {
    const std::ptrdiff_t count =
        _dataSource ? std::max<std::ptrdiff_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
    _cellStarts.assign(1, 0.0f);
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        _cellStarts.push_back(_cellStarts.back() + (isVertical() ? size.height : size.width));
    }
    const float length = _cellStarts.back();
    setContentSize(isVertical() ? Size(_viewSize.width, length) : Size(length, _viewSize.height));
}

float TableView::distanceFromStart(const Vec2& containerPoint) const {
    if (!isVertical()) return containerPoint.x;
    // y grows upward, so a top-down list measures from the container's top edge.
    if (_fillOrder == VerticalFillOrder::TOP_DOWN) return getContentSize().height - containerPoint.y;
    return containerPoint.y;
}

std::ptrdiff_t TableView::indexAtDistance(float distance) const {
    // The first start beyond the distance closes the span that holds it.
    auto it = std::upper_bound(_cellStarts.begin(), _cellStarts.end(), distance);
    // With starts 0, 50, 110, 180, distance 60 finds 110 at position 2 and gives cell 1. Distance
    // 50 also gives cell 1, as a boundary belongs to the later cell. Distance 180 would give 3 and
    // is clamped to 2.
    std::ptrdiff_t idx = (it - _cellStarts.begin()) - 1;
    return std::clamp<std::ptrdiff_t>(idx, 0, std::max<std::ptrdiff_t>(0, numberOfCells() - 1));
}

void TableView::fillVisibleCells() {
    const std::ptrdiff_t count = numberOfCells();
    if (count <= 0 || !_dataSource) return;
    // The part of the container the view shows, as distances from the table's start.
    const Vec2 low = -getContentOffset();
    const Vec2 high = low + Vec2(_viewSize.width, _viewSize.height);
    float a = distanceFromStart(low);
    float b = distanceFromStart(high);
    // A top-down list reverses the order: content 500 high at offset -300 in a view of 200 gives
    // 200 and 0.
    if (a > b) std::swap(a, b);
    const std::ptrdiff_t first = indexAtDistance(a);
    // A cell that only touches the far edge is not in view.
    const std::ptrdiff_t last = indexAtDistance(std::max(a, b - 0.001f));

    // Runs backwards because recycleCell erases from this list. It also comes before the fill, so
    // the cells just freed can be used again for the new indices.
    for (std::size_t i = _cellsUsed.size(); i-- > 0;) {
        TableViewCell* cell = _cellsUsed.at(i);
        if (cell->getIdx() < first || cell->getIdx() > last) recycleCell(cell);
    }
    for (std::ptrdiff_t idx = first; idx <= last; ++idx) {
        if (!cellAtIndex(idx)) updateCellAtIndex(idx);
    }
}

void TableView::recycleCell(TableViewCell* cell) {
    // The cell leaves its list and its parent before it enters the free list, so this reference
    // keeps it alive between them. The delegate is told first, while the cell still has its index
    // and place.
    cell->retain();
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    _cellsUsed.eraseObject(cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    _cellsFreed.pushBack(cell);
    cell->release();
}

void TableView::placeCell(TableViewCell* cell, std::ptrdiff_t idx) {
    const auto i = static_cast<std::size_t>(idx);
    const float start = _cellStarts[i];
    const float end = _cellStarts[i + 1];
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Vec2::ZERO);
    if (!isVertical()) {
        cell->setPosition(start, 0.0f);
    } else if (_fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Cells are anchored at their lower left, so a top-down cell is placed by its end. In
        // content 180 high, a first cell 50 high sits at y = 130.
        cell->setPosition(0.0f, getContentSize().height - end);
    } else {
        cell->setPosition(0.0f, start);
    }
}

// Replaces the cell at an index with one from the data source. An index out of range is ignored,
// and a null cell leaves a gap that the next fill asks for again.
void TableView::updateCellAtIndex(std::ptrdiff_t idx) {
    if (!_dataSource || idx < 0 || idx >= numberOfCells()) return;
    if (TableViewCell* old = cellAtIndex(idx)) recycleCell(old);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    cell->setIdx(idx);
    placeCell(cell, idx);
    if (cell->getParent() != _container) {
        cell->removeFromParentAndCleanup(false);
        _container->addChild(cell);
    }
    // The data source may hand back a cell that is still on the free list; it must not be on both
    // lists, or it could be dequeued while in view.
    _cellsFreed.eraseObject(cell);
    _cellsUsed.pushBack(cell);
}

TableViewCell* TableView::cellAtIndex(std::ptrdiff_t idx) const {
    for (TableViewCell* cell : _cellsUsed) {
        if (cell->getIdx() == idx) return cell;
    }
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    // Retained across the erase, then autoreleased, so the caller gets a live cell without having
    // to release it. Null means a new cell must be made.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

void TableView::onScrolled() {
    // Cells are filled before the delegate is told, so it finds the current ones in place.
    fillVisibleCells();
    ScrollView::onScrolled();
}

// ---- Touch ----

TableViewCell* TableView::cellAtWorldPoint(const Vec2& worldPoint) const {
    if (numberOfCells() <= 0 || !viewContainsWorldPoint(worldPoint)) return nullptr;
    const float distance = distanceFromStart(_container->convertToNodeSpace(worldPoint));
    // Needed because indexAtDistance clamps: a point in the empty space past a short list would
    // otherwise hit the last cell.
    if (distance < 0.0f || distance > _cellStarts.back()) return nullptr;
    return cellAtIndex(indexAtDistance(distance));
}

void TableView::unhighlightTouchedCell() {
    if (_touchedIdx == TableViewCell::INVALID_INDEX) return;
    TableViewCell* cell = cellAtIndex(_touchedIdx);
    // Cleared before the delegate runs, so a nested call cannot unhighlight twice. The cell is
    // null if it has left the view.
    _touchedIdx = TableViewCell::INVALID_INDEX;
    if (cell && _tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell);
}

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (TableViewCell* cell = cellAtWorldPoint(touch->getLocation())) {
        _touchedIdx = cell->getIdx();
        if (_tableDelegate) _tableDelegate->tableCellHighlight(this, cell);
    }
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Once the finger has moved far enough to scroll, the touch can no longer select a cell.
    if (_touchMoved) unhighlightTouchedCell();
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    retain();  // the touched-cell handler may remove the table
    if (_touchedIdx != TableViewCell::INVALID_INDEX && !_touchMoved) {
        // Looked up first, because unhighlighting clears the index. The tap is handled before the
        // base class ends the drag, which would reset _touchMoved.
        TableViewCell* cell = cellAtIndex(_touchedIdx);
        unhighlightTouchedCell();
        if (cell && _tableDelegate) _tableDelegate->tableCellTouched(this, cell);
    }
    ScrollView::onTouchEnded(touch, event);
    release();
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    unhighlightTouchedCell();
    ScrollView::onTouchCancelled(touch, event);
}

}  // namespace engine::ui
