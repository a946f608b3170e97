#include "engine/render/TexturePreloader.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "render/PictureQueue.h"

namespace engine {

TexturePreloader::TexturePreloader(std::vector<std::string> filenames) : _filenames(std::move(filenames)) {}

void TexturePreloader::step() {
    if (_next >= _filenames.size()) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(_filenames[_next++]);
    if (texture && !PictureQueue::threadsAvailable()) texture->getBackendHandle();
}

void TexturePreloader::finish() {
    while (_next < _filenames.size()) step();
}

}  // namespace engine
