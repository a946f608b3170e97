// The ground floor reaching up to the shell: the floor check must name it.
#include "shell/AppDelegate.h"
