/*
 * Creates autoreleased cells for a table view to fill and recycle.
 */
#include "engine/ui/TableViewCell.h"

namespace engine::ui {

TableViewCell* TableViewCell::create() { return createAutoreleased<TableViewCell>(); }

}  // namespace engine::ui
