// A widget standing on the core: allowed.
#include "engine/core/Node.h"
