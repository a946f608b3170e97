#pragma once
// A texture: its size in pixels (one pixel is one design point) and an opaque handle that
// belongs to the render backend. The TextureCache makes and fills these.

#include "engine/Ref.h"
#include "engine/Types.h"

#include <functional>
#include <string>

namespace engine {

class Texture2D : public Ref {
public:
    using HandleReleaser = std::function<void(void*)>;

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
    void* getBackendHandle() const { return _handle; }

    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    void setPremultipliedAlpha(bool premultiplied) { _premultipliedAlpha = premultiplied; }

    // The file the texture was loaded from ("" when made in memory).
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

private:
    void releaseHandle();

    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    void* _handle = nullptr;
    HandleReleaser _releaser;
    bool _premultipliedAlpha = false;
    std::string _path;
};

}  // namespace engine
