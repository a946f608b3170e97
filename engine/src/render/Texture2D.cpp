#include "engine/render/Texture2D.h"

namespace engine {

Texture2D* Texture2D::create(int pixelsWide, int pixelsHigh) {
    return createAutoreleased<Texture2D>(pixelsWide, pixelsHigh);
}

bool Texture2D::init(int pixelsWide, int pixelsHigh) {
    if (pixelsWide < 0 || pixelsHigh < 0) return false;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    return true;
}

Texture2D::~Texture2D() { releaseHandle(); }

void Texture2D::setBackendHandle(void* handle, HandleReleaser releaser) {
    releaseHandle();
    _handle = handle;
    _releaser = std::move(releaser);
}

void* Texture2D::getBackendHandle() const {
    _lastUse = useClock;
    // Textures are always made on the heap as non-const objects; the loader fills the handle
    // of a texture that looks the same from outside either way.
    if (!_handle && _loader) _loader(const_cast<Texture2D&>(*this));
    return _handle;
}

bool Texture2D::makeBackendHandleFor(double seconds) {
    if (!_handle && _slicedLoader && !_slicedLoader(*this, seconds)) return false;
    getBackendHandle();
    return true;
}

bool Texture2D::releaseReloadableHandle() {
    if (!_handle || !_loader) return false;
    releaseHandle();
    return true;
}

void Texture2D::releaseHandle() {
    if (_handle && _releaser) _releaser(_handle);
    _handle = nullptr;
    _releaser = nullptr;
}

}  // namespace engine
