#pragma once
// A core header reaching up into the widgets: the engine's module check must name it.
#include "engine/ui/Widget.h"
