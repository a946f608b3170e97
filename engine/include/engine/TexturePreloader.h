#pragma once
// Loads picture files into the texture cache ahead of need, without a long frame: a worker
// thread reads and decodes them, and the engine thread makes one texture a step. Whatever is
// not stored when finish() is called is stored then, so the screen built next finds every
// picture cached. Files that are missing, refused or undecodable are left alone: loading
// them the usual way says what is wrong with them, as it always did.

#include "engine/backend/RenderBackend.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class TexturePreloader {
public:
    // Starts on the names (search paths apply) that are not cached yet. Needs the texture
    // cache's backend; without one it does nothing.
    explicit TexturePreloader(const std::vector<std::string>& filenames);
    ~TexturePreloader();

    TexturePreloader(const TexturePreloader&) = delete;
    TexturePreloader& operator=(const TexturePreloader&) = delete;

    // On the engine thread, once a frame: stores at most one decoded picture's texture.
    void step();
    // Waits for the worker and stores every picture it decoded.
    void finish();

private:
    struct Decoded {
        std::string fullPath;
        backend::Image image;
    };
    void decodeAll(backend::RenderBackend* backend);
    bool storeOne();

    std::vector<std::string> _fullPaths;  // to decode, in order
    std::mutex _mutex;
    std::deque<Decoded> _decoded;  // waiting for their texture
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
