/*
 * Builds the painter table once, on first use, by calling every family's registration function.
 * Afterwards it is reachable only as const, so drawing threads look names up without locking.
 */
#include "PainterRegistry.h"

namespace contentgen {

PainterRegistry::PainterRegistry() {
    registerCommonPainters(*this);
    registerRoomPainters(*this);
    registerCharacterPainters(*this);
    registerScenePainters(*this);
    registerMenuPainters(*this);
}

const PainterRegistry& PainterRegistry::instance() {
    static const PainterRegistry registry;
    return registry;
}

PainterFn PainterRegistry::find(const std::string& name) const {
    auto it = painters_.find(name);
    return it == painters_.end() ? nullptr : it->second;
}

}  // namespace contentgen
