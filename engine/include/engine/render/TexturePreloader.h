#pragma once
// Loads picture files into the texture cache ahead of the screen that shows them, one a
// step, so the frame that builds that screen finds every picture's texture made. Each is
// loaded exactly as the screen would load it (TextureCache::addImage): sized at once, its
// pixels decoded ahead on the cache's workers where the platform decodes ahead, or when it
// is first drawn; a file that is missing or refused says so then, once, as it always would.
// Where no thread can decode (a page), the steps make the texture's pixels too, a slice of a
// few milliseconds a step (Texture2D::makeBackendHandleFor), so that decoding falls in the
// idle part of the frames of the screen before rather than in the first frame that draws
// the picture; a step then moves on once its picture is made.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class TexturePreloader {
public:
    // The names (search paths apply), in the order they are loaded.
    explicit TexturePreloader(std::vector<std::string> filenames);

    // On the engine thread, once a frame: loads the next picture.
    void step();
    // Loads every picture not loaded yet (a picture whose pixels are being made in slices
    // is finished when it is first drawn).
    void finish();

private:
    std::vector<std::string> _filenames;
    std::size_t _next = 0;
};

}  // namespace engine
