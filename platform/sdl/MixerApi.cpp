/*
 * Fills one table of mixer functions per process, by looking each name up in a library opened at
 * run time or, without TAVREL_MIXER_SONAME, from the functions linked in. Callers reach it through
 * load: the first call does the work, and later calls get the same outcome, a failure included.
 */
#include "sdl/MixerApi.h"

#include "engine/core/SharedLibrary.h"

namespace platform {

namespace {

engine::LoadedTable<MixerApi> loadMixer() {
    engine::LoadedTable<MixerApi> loaded;
    MixerApi& api = loaded.table;
#ifdef TAVREL_MIXER_SONAME
    // Static, so the library object outlives this call: the addresses stored in the table point
    // into the library and are used long after.
    static engine::SharedLibrary library(TAVREL_MIXER_SONAME);
    // The chain stops at the first name not found and leaves the entries after it null, so a
    // partly filled table counts as a failure.
    const bool found =
        library.find("Mix_Init", api.init) && library.find("Mix_Quit", api.quit) &&
        library.find("Mix_OpenAudio", api.openAudio) && library.find("Mix_CloseAudio", api.closeAudio) &&
        library.find("Mix_AllocateChannels", api.allocateChannels) && library.find("Mix_LoadMUS", api.loadMusic) &&
        library.find("Mix_FreeMusic", api.freeMusic) && library.find("Mix_PlayMusic", api.playMusic) &&
        library.find("Mix_HaltMusic", api.haltMusic) && library.find("Mix_PlayingMusic", api.playingMusic) &&
        library.find("Mix_VolumeMusic", api.volumeMusic) && library.find("Mix_LoadWAV_RW", api.loadChunk) &&
        library.find("Mix_FreeChunk", api.freeChunk) && library.find("Mix_PlayChannel", api.playChannel) &&
        library.find("Mix_HaltChannel", api.haltChannel) && library.find("Mix_Playing", api.playing) &&
        library.find("Mix_GetChunk", api.chunkOn) && library.find("Mix_Volume", api.volume) &&
        library.find("Mix_SetPanning", api.setPanning);
    if (!found) loaded.error = "the sound mixer could not be loaded: " + library.error();
#else
    // Where the mixer is linked (the page, which has no dlopen): its own functions.
    api = {&Mix_Init,        &Mix_Quit,       &Mix_OpenAudio, &Mix_CloseAudio,  &Mix_AllocateChannels,
           &Mix_LoadMUS,     &Mix_FreeMusic,  &Mix_PlayMusic, &Mix_HaltMusic,   &Mix_PlayingMusic,
           &Mix_VolumeMusic, &Mix_LoadWAV_RW, &Mix_FreeChunk, &Mix_PlayChannel, &Mix_HaltChannel,
           &Mix_Playing,     &Mix_GetChunk,   &Mix_Volume,    &Mix_SetPanning};
#endif
    return loaded;
}

}  // namespace

const MixerApi* MixerApi::load(std::string& whyNot) {
    // Initialised once even when several threads arrive together; a failed load is kept, not tried
    // again.
    static const engine::LoadedTable<MixerApi> loaded = loadMixer();
    return loaded.get(whyNot);
}

}  // namespace platform
