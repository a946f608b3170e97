#include "UiTestFixture.h"

#include "engine/ui/TableView.h"

#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using engine::ui::TableView;
using engine::ui::TableViewCell;

// A list of `count` cells of `cellSize`; cells come from the pool when it has one.
class Rows : public engine::ui::TableViewDataSource, public engine::ui::TableViewDelegate {
public:
    Rows(std::ptrdiff_t count, Size cellSize, bool reuse) : _count(count), _cellSize(cellSize), _reuse(reuse) {}

    Size cellSizeForTable(TableView*) override { return _cellSize; }
    std::ptrdiff_t numberOfCellsInTableView(TableView*) override { return _count; }
    TableViewCell* tableCellAtIndex(TableView* table, std::ptrdiff_t idx) override {
        asked.push_back(idx);
        TableViewCell* cell = _reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = TableViewCell::create();
            ++built;
        }
        cell->setContentSize(_cellSize);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    std::vector<std::ptrdiff_t> asked;
    std::vector<std::ptrdiff_t> touched;
    int built = 0;

private:
    std::ptrdiff_t _count;
    Size _cellSize;
    bool _reuse;
};

class TableViewTest : public UiTestFixture {
protected:
    TableView* addTable(Rows& rows, Size viewSize, Vec2 at) {
        TableView* table = TableView::create(&rows, viewSize);
        table->setDelegate(&rows);
        table->setPosition(at);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
};

// Four 170-point rows in a 690-point view: row 0 at the top, the 10-point gap at the
// bottom, as the failure log's own hit test expects.
TEST_F(TableViewTest, TopDownFillPutsRowZeroAtTheTop) {
    Rows rows(4, Size(558, 170), false);
    TableView* table = addTable(rows, Size(558, 690), Vec2(41, 300));
    for (std::ptrdiff_t row = 0; row < 4; ++row) {
        TableViewCell* cell = table->cellAtIndex(row);
        ASSERT_NE(cell, nullptr);
        const Vec2 bottomLeft = cell->convertToWorldSpace(Vec2::ZERO);
        EXPECT_FLOAT_EQ(bottomLeft.y, 990 - 170 * (row + 1)) << "row " << row;
        EXPECT_FLOAT_EQ(bottomLeft.x, 41);
    }
    EXPECT_EQ(table->cellAtIndex(4), nullptr);

    // Reloading asks the data source for every cell again.
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(rows.asked, (std::vector<std::ptrdiff_t>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, OnlyVisibleCellsExistAndScrolledAwayOnesAreReused) {
    Rows rows(20, Size(300, 100), true);
    TableView* table = addTable(rows, Size(300, 300), Vec2(0, 0));
    EXPECT_EQ(rows.built, 3);
    EXPECT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(3), nullptr);

    // Scroll down row by row to the end: the three cells go round.
    const Vec2 top = table->getContentOffset();
    for (int step = 1; step <= 17; ++step) table->setContentOffset(top + Vec2(0, 100.0f * step));
    EXPECT_EQ(rows.built, 3) << "a row leaving makes room for the one coming in";
    EXPECT_NE(table->cellAtIndex(19), nullptr);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->getContainer()->getChildrenCount(), 3u);
}

TEST_F(TableViewTest, TapReportsTheCellOnlyWhileTouchIsOn) {
    Rows rows(4, Size(558, 170), false);
    TableView* table = addTable(rows, Size(558, 690), Vec2(41, 300));
    tap(Vec2(100, 980));
    tap(Vec2(100, 305));  // the gap below the last row
    EXPECT_EQ(rows.touched, (std::vector<std::ptrdiff_t>{0}));

    table->setTouchEnabled(false);
    tap(Vec2(100, 700));
    EXPECT_EQ(rows.touched.size(), 1u);
}

}  // namespace
