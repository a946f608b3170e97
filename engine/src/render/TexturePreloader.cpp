#include "engine/render/TexturePreloader.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "render/PictureQueue.h"

namespace engine {

TexturePreloader::TexturePreloader(std::vector<std::string> filenames) : _filenames(std::move(filenames)) {}

namespace {

// What a step spends on a picture where pixels are made on the drawing thread: a small part
// of a 60 Hz frame, so the frame keeps its pace.
constexpr double kSliceSeconds = 0.004;

}  // namespace

void TexturePreloader::step() {
    if (_next >= _filenames.size()) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(_filenames[_next]);
    if (texture && !PictureQueue::threadsAvailable() && !texture->makeBackendHandleFor(kSliceSeconds)) return;
    ++_next;
}

void TexturePreloader::finish() {
    for (; _next < _filenames.size(); ++_next) TextureCache::getInstance()->addImage(_filenames[_next]);
}

}  // namespace engine
