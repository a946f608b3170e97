// The shell may include every floor.
#include "app/AppCommon.h"
