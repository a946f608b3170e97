#include "sdl/SdlImageApi.h"

#include "engine/core/SharedLibrary.h"

#include <SDL_image.h>

namespace platform {

namespace {

engine::LoadedTable<SdlImageApi> loadSdlImage() {
    engine::LoadedTable<SdlImageApi> loaded;
#ifdef TAVREL_SDL_IMAGE_SONAME
    static engine::SharedLibrary library(TAVREL_SDL_IMAGE_SONAME);
    if (!library.find("IMG_Load_RW", loaded.table.loadRw))
        loaded.error = "the image library could not be loaded: " + library.error();
#else
    // Where SDL2_image is linked (the page, which has no dlopen): its own function.
    loaded.table.loadRw = &IMG_Load_RW;
#endif
    return loaded;
}

}  // namespace

const SdlImageApi* SdlImageApi::load(std::string& whyNot) {
    static const engine::LoadedTable<SdlImageApi> loaded = loadSdlImage();
    return loaded.get(whyNot);
}

}  // namespace platform
