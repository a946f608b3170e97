#pragma once
// A texture: its size in pixels (one pixel is one design point) and an opaque handle that
// belongs to the render backend. The TextureCache makes and fills these.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    using HandleReleaser = std::function<void(void*)>;
    // Makes the backend object of a texture whose pixels were not in memory (not decoded
    // yet, or let go to keep within a memory budget), through setBackendHandle.
    using HandleLoader = std::function<void(Texture2D&)>;
    // The same in slices (a picture decoded a few rows at a time): works on it for about
    // the given seconds; true once nothing is left to do.
    using SlicedLoader = std::function<bool(Texture2D&, double)>;

    // A texture of the given size; the backend attaches its handle afterwards.
    static Texture2D* create(int pixelsWide, int pixelsHigh);
    bool init(int pixelsWide, int pixelsHigh);
    Texture2D() = default;
    ~Texture2D() override;

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    Size getContentSize() const { return Size(float(_pixelsWide), float(_pixelsHigh)); }

    // The backend's object; the releaser (if any) runs when the texture goes or the
    // handle is replaced.
    void setBackendHandle(void* handle, HandleReleaser releaser = nullptr);
    // The backend's object, made first by the loader when there is none yet: whoever needs
    // the pixels (a draw) waits for this one texture. Marks the texture used now.
    void* getBackendHandle() const;
    bool hasBackendHandle() const { return _handle != nullptr; }

    // A texture with a loader can let go of its backend object and make it again on need.
    void setHandleLoader(HandleLoader loader) { _loader = std::move(loader); }
    bool canReload() const { return static_cast<bool>(_loader); }
    void setSlicedLoader(SlicedLoader loader) { _slicedLoader = std::move(loader); }
    // Makes the backend object within about `seconds` a call, through the sliced loader
    // where there is one (else whole, as getBackendHandle); true once it is made (or cannot
    // be). A draw meanwhile makes it at once, finishing what the slices began.
    bool makeBackendHandleFor(double seconds);
    // Lets go of the backend object of a texture that can make it again; false otherwise.
    bool releaseReloadableHandle();
    // Bytes of pixels the backend holds for this texture (0 without a handle).
    std::size_t getResidentBytes() const {
        return _handle ? static_cast<std::size_t>(_pixelsWide) * static_cast<std::size_t>(_pixelsHigh) * 4 : 0;
    }

    // The use clock: every frame that draws advances it, and a texture remembers the tick
    // it was last asked for its handle, so textures of the frame being drawn are never let go.
    static void advanceUseClock() { ++useClock; }
    static uint64_t getUseClock() { return useClock; }
    uint64_t getLastUse() const { return _lastUse; }

    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { _premultipliedAlpha = premultiplied; }

    // The file the texture was loaded from ("" when made in memory).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    void releaseHandle();

    static inline uint64_t useClock = 1;

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    void* _handle = nullptr;
    HandleReleaser _releaser;
    HandleLoader _loader;
    SlicedLoader _slicedLoader;
    mutable uint64_t _lastUse = 0;
    bool _premultipliedAlpha = false;
    std::string _path;
};

}  // namespace engine
