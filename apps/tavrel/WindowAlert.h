#pragma once

#include "DesktopJavaBridge.h"

struct SDL_Window;

namespace tavrel {

// Shows a Java-side alert dialog in the window as a native dialog box and reports the
// button the player chose (0 for the first); closing the box counts as the last button.
// Where no native dialog can be shown, the engine's in-game dialog asks, with the same
// buttons, and reports the choice when it is made.
void showAlertInWindow(SDL_Window* window, java::DesktopJavaBridge& bridge,
                       const java::DesktopJavaBridge::Alert& alert);

}  // namespace tavrel
