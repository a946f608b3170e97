#pragma once

#include "Canvas.h"
#include "Recipe.h"

#include <map>
#include <string>

namespace contentgen {

using PainterFn = void (*)(Canvas&, const Params&);

// Maps the painter names used in the recipes to the functions that draw them.
class PainterRegistry {
public:
    static const PainterRegistry& instance();
    // nullptr when no painter of that name exists.
    PainterFn find(const std::string& name) const;
    void add(const std::string& name, PainterFn fn) { painters_[name] = fn; }

private:
    PainterRegistry();
    std::map<std::string, PainterFn> painters_;
};

// Each painter family registers itself through one of these.
void registerCommonPainters(PainterRegistry& registry);
void registerRoomPainters(PainterRegistry& registry);
void registerCharacterPainters(PainterRegistry& registry);
void registerScenePainters(PainterRegistry& registry);
void registerMenuPainters(PainterRegistry& registry);

}  // namespace contentgen
