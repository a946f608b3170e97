#pragma once
// A message box that never blocks the engine: it opens an engine-drawn modal dialog with
// the title, the text and an OK button on the Director's notification node and returns at
// once. See MessageBoxDialog for the open dialogs.

#include <string>

namespace engine {

void MessageBox(const std::string& message, const std::string& title);

}  // namespace engine
