#pragma once
// A row (or column) of a table view: a plain node that knows its index.

#include "engine/core/Node.h"

#include <cstddef>

namespace engine::ui {

class TableViewCell : public Node {
public:
    static constexpr std::ptrdiff_t INVALID_INDEX = -1;

    static TableViewCell* create();
    std::string getDescription() const override { return "TableViewCell"; }

    std::ptrdiff_t getIdx() const { return _idx; }
    void setIdx(std::ptrdiff_t idx) { _idx = idx; }
    // Forgets the index when the cell leaves the table for reuse.
    void reset() { _idx = INVALID_INDEX; }

private:
    std::ptrdiff_t _idx = INVALID_INDEX;
};

}  // namespace engine::ui
