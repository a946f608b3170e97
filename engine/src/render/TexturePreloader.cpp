#include "engine/render/TexturePreloader.h"

#include "engine/render/TextureCache.h"

namespace engine {

TexturePreloader::TexturePreloader(std::vector<std::string> filenames) : _filenames(std::move(filenames)) {}

void TexturePreloader::step() {
    if (_next < _filenames.size()) TextureCache::getInstance()->addImage(_filenames[_next++]);
}

void TexturePreloader::finish() {
    while (_next < _filenames.size()) step();
}

}  // namespace engine
