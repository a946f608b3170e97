#pragma once
// What a table view tells its owner, on top of the scroll notifications.

#include "engine/ui/ScrollViewDelegate.h"

namespace engine::ui {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A tap (a touch that did not drag) ended on the cell; only while touch is on.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    // The cell scrolled out of view and is about to wait for reuse.
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

}  // namespace engine::ui
