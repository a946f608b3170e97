#pragma once

#include "rescue/CutIn.h"
#include "rescue/rescueRoute.h"

#include "engine/core/Layer.h"

class cutInDelegate;

// What every cut-in layer shares: which scene it is, the route it plays (a clear's until it
// is given one, so a scene on its own plays to its end) and the one interface it reports
// through. Without a delegate it reports to no one and stays on its last picture.
class cutInScene : public engine::Layer {
public:
    CutIn which() const { return which_; }
    void setDelegate(cutInDelegate* delegate) { delegate_ = delegate; }
    void setRoute(const rescueRoute::Route& route) { route_ = route; }
    const rescueRoute::Route& route() const { return route_; }

protected:
    explicit cutInScene(CutIn which);

    bool routeStopsAt(rescueRoute::Stop stop) const { return route_.stopsAt(stop); }
    void reportEnded();
    void reportStopped();
    void reportClearMusicDue();

private:
    CutIn which_;
    rescueRoute::Route route_;
    cutInDelegate* delegate_ = nullptr;
};
