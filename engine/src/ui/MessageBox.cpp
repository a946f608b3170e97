/*
 * Shows a message and title in a dialog, discarding the dialog pointer.
 */
#include "engine/ui/MessageBox.h"

#include "engine/ui/MessageBoxDialog.h"

namespace engine {

void MessageBox(const std::string& message, const std::string& title) { MessageBoxDialog::show(message, title); }

}  // namespace engine
