#pragma once
// Where a table view gets its cells from.

#include "engine/core/Types.h"

#include <cstddef>

namespace engine::ui {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of the cell at `idx`; by default every cell has cellSizeForTable's size.
    virtual Size tableCellSizeForIndex(TableView* table, std::ptrdiff_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // A cell for `idx`: a new one, or one taken back with TableView::dequeueCell().
    virtual TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t idx) = 0;
    virtual std::ptrdiff_t numberOfCellsInTableView(TableView* table) = 0;
};

}  // namespace engine::ui
