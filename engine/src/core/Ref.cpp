/*
 * Implements intrusive reference counting: the object deletes itself when release() brings the
 * count to zero, while autorelease() hands it to the pool.
 */
#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    if (_referenceCount == 0) {
        log("ref: retain ignored on a released object");
        return;
    }
    ++_referenceCount;
}

void Ref::release() {
    if (_referenceCount == 0) {
        log("ref: release ignored on a released object");
        return;
    }
    if (--_referenceCount == 0) {
        // No member may be touched after this line.
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

}  // namespace engine
