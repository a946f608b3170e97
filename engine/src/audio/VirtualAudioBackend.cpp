/*
 * Keeps time for music and effects without producing sound: it measures how long an MP3 file
 * plays, then counts positions forward in update. Both play calls ask lengthOfFile, which measures
 * a path once and remembers the answer, a negative length meaning unplayable. Music has a single
 * slot and effects a map by id; update ends either once its time is up, unless it loops.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

void initialiseDecoderOnce() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// An MP3 file read whole, for the decoder to read from: one read of the file instead of the
// decoder's many small ones.
struct MemoryStream {
    std::vector<uint8_t> bytes;
    // Stays between 0 and bytes.size(), which seek enforces, so the subtraction in read cannot
    // wrap below zero.
    std::size_t position = 0;

    static mpg123_ssize_t read(void* stream, void* buffer, size_t count) {
        auto* self = static_cast<MemoryStream*>(stream);
        // At the end of the data this is 0, which tells the decoder the file is over.
        const std::size_t taken = std::min(count, self->bytes.size() - self->position);
        std::memcpy(buffer, self->bytes.data() + self->position, taken);
        self->position += taken;
        return static_cast<mpg123_ssize_t>(taken);
    }
    static off_t seek(void* stream, off_t offset, int whence) {
        auto* self = static_cast<MemoryStream*>(stream);
        const off_t base = whence == SEEK_SET   ? 0
                           : whence == SEEK_CUR ? off_t(self->position)
                           : whence == SEEK_END ? off_t(self->bytes.size())
                                                : -1;
        // With 1000 bytes, SEEK_END and -128 land on 872. An unknown whence or a target outside
        // the data gives -1 and leaves the position alone.
        if (base < 0 || base + offset < 0 || base + offset > off_t(self->bytes.size())) return -1;
        self->position = std::size_t(base + offset);
        return off_t(self->position);
    }
};

// Decodes the frame headers of an MP3 file to learn how long it plays.
double measureMp3(const std::string& fullPath) {
    initialiseDecoderOnce();
    int error = MPG123_OK;
    mpg123_handle* handle = mpg123_new(nullptr, &error);
    if (!handle) return -1.0;
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    double seconds = -1.0;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    MemoryStream stream{FileUtils::readContentFile(fullPath)};
    // The reader has to be set before the handle is opened. The scan walks the whole file, so
    // mpg123_length gives a counted length rather than an estimate. A failure at any step leaves
    // seconds at -1.
    if (!stream.bytes.empty() &&
        mpg123_replace_reader_handle(handle, &MemoryStream::read, &MemoryStream::seek, nullptr) == MPG123_OK &&
        mpg123_open_handle(handle, &stream) == MPG123_OK &&
        mpg123_getformat(handle, &rate, &channels, &encoding) == MPG123_OK && rate > 0 &&
        mpg123_scan(handle) == MPG123_OK) {
        const off_t samples = mpg123_length(handle);
        // For example, 441000 samples at 44100 per second make 10 seconds.
        if (samples > 0) seconds = static_cast<double>(samples) / static_cast<double>(rate);
    }
    // The handle reads from stream, so it is closed while stream still exists.
    mpg123_close(handle);
    mpg123_delete(handle);
    return seconds;
}

}  // namespace

double VirtualAudioBackend::lengthOfFile(const std::string& fullPath) {
    if (auto known = _lengths.find(fullPath); known != _lengths.end()) return known->second;
    const double length = measureMp3(fullPath);
    if (length < 0.0) log("VirtualAudioBackend: not a playable MP3 file: %s", fullPath.c_str());
    // Failures are stored as well, so a bad file is measured and logged once per path.
    _lengths.emplace(fullPath, length);
    return length;
}

bool VirtualAudioBackend::playMusic(const std::string& fullPath, bool loop) {
    const double length = lengthOfFile(fullPath);
    _musicPlaying = length >= 0.0;
    _music = {length, 0.0, loop};
    _musicPosition = 0.0;
    return _musicPlaying;
}

void VirtualAudioBackend::stopMusic(bool /*releaseData*/) { _musicPlaying = false; }

bool VirtualAudioBackend::isMusicPlaying() const { return _musicPlaying; }

bool VirtualAudioBackend::preloadEffect(const std::string& fullPath) { return lengthOfFile(fullPath) >= 0.0; }

void VirtualAudioBackend::unloadEffect(const std::string& /*fullPath*/) {}

unsigned VirtualAudioBackend::playEffect(const std::string& fullPath, bool loop, float /*pitch*/, float /*pan*/,
                                         float /*gain*/) {
    const double length = lengthOfFile(fullPath);
    if (length < 0.0) return 0;
    const unsigned id = _nextEffectId++;
    // Past the largest id the counter wraps to 0, which callers read as failure, so that value is
    // skipped.
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects[id] = {length, 0.0, loop};
    return id;
}

void VirtualAudioBackend::stopEffect(unsigned effectId) { _effects.erase(effectId); }

void VirtualAudioBackend::stopAllEffects() { _effects.clear(); }

void VirtualAudioBackend::update(float dt) {
    if (dt <= 0.0f) return;
    if (_musicPlaying) {
        _musicPosition += dt;
        if (!_music.loop && _musicPosition >= _music.length) _musicPlaying = false;
    }
    // erase returns the following entry, so the iterator is advanced only when nothing was erased.
    for (auto it = _effects.begin(); it != _effects.end();) {
        it->second.position += dt;
        if (!it->second.loop && it->second.position >= it->second.length)
            it = _effects.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
