#pragma once

#include "rescue/CutIn.h"
#include "rescue/rescueRoute.h"

class cutInDelegate;
class cutInScene;

// Creates the cut-in `which`, playing `route` and reporting to `delegate`, ready to be added
// to the rescue layer. Null when the layer could not be built.
cutInScene* createCutIn(CutIn which, const rescueRoute::Route& route, cutInDelegate* delegate);
