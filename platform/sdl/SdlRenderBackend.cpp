#include "SdlRenderBackend.h"

#include "AffineCopy.h"
#include "PngDecoder.h"
#include "PngEncoder.h"
#include "PngSlicedDecoding.h"
#include "RowBands.h"
#include "SdlImageApi.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

using namespace engine::backend;

namespace {

// Our vertex is laid out exactly like SDL_Vertex, so batches go to SDL without copying.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

// ARGB8888 is the software renderer's own format: blits from it take SDL's fast paths.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_BlendMode toSdl(BlendMode blend) {
    switch (blend) {
    case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    case BlendMode::Replace: return SDL_BLENDMODE_NONE;
    case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_Texture* asSdl(TextureHandle handle) { return static_cast<SDL_Texture*>(handle); }

// A copy covering this many pixels or more is drawn in bands: below it, handing the bands
// out costs more than they save.
constexpr float kBandedPixels = 65536;
// Helper threads for banded copies, besides the engine thread.
constexpr unsigned kMostBandHelpers = 3;

// The rows [top, bottom) a copy may touch, turned about its centre.
void rowsOf(const CopyCommand& command, int& top, int& bottom) {
    const double turn = command.angleDegrees * 3.14159265358979323846 / 180.0;
    const auto& d = command.destination;
    const double reach = std::abs(d.w * 0.5 * std::sin(turn)) + std::abs(d.h * 0.5 * std::cos(turn));
    const double centre = d.y + d.h * 0.5;
    top = int(std::floor(centre - reach)) - 1;
    bottom = int(std::ceil(centre + reach)) + 1;
}

bool isOpaque(const Image& image) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255) return false;
    return true;
}

}  // namespace

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer) : _renderer(renderer) {
    TextureMemory::install();
    SDL_RendererInfo info{};
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SDL_Surface* ownedSurface)
    : _renderer(renderer), _surface(ownedSurface), _software(true) {
    TextureMemory::install();
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::createSoftware(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kTextureFormat);
    if (!surface) {
        engine::log("render: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        engine::log("render: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

SdlRenderBackend::~SdlRenderBackend() {
    _bands.reset();
    if (_surface) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
}

void SdlRenderBackend::setPictureArea(const Letterbox& area) {
    _area = area;
    // A render target has its own viewport; SDL puts this one back when drawing returns
    // to the window.
    if (SDL_GetRenderTarget(_renderer)) return;
    const SDL_Rect viewport{area.x, area.y, area.width, area.height};
    SDL_RenderSetViewport(_renderer, &viewport);
}

bool SdlRenderBackend::drawsIntoPictureArea() const { return _area && !SDL_GetRenderTarget(_renderer); }

int SdlRenderBackend::outputWidth() const {
    if (_area) return _area->width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderBackend::outputHeight() const {
    if (_area) return _area->height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

TextureHandle SdlRenderBackend::createTexture(const Image& image) {
    if (image.empty()) return nullptr;
    // In software a texture is a surface in this process, and a streaming one hands that
    // surface out to be written: the pixels are converted straight into it. Elsewhere a
    // streaming texture would keep a second copy, so the pixels are converted and uploaded.
    std::optional<Readied> readied = takeReadied(image);
    SDL_Texture* texture = nullptr;
    {
        std::optional<TextureMemory::Offer> offer;
        if (readied && _software) offer.emplace(readied->memory);
        texture = SDL_CreateTexture(_renderer, kTextureFormat,
                                    _software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, image.width,
                                    image.height);
    }
    if (!texture) {
        engine::log("render: cannot create a %dx%d texture: %s", image.width, image.height, SDL_GetError());
        return nullptr;
    }
    const int pitch = image.width * 4;
    void* surface = nullptr;
    int surfacePitch = 0;
    if (_software && SDL_LockTexture(texture, nullptr, &surface, &surfacePitch) == 0) {
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), pitch, kTextureFormat,
                          surface, surfacePitch);
        SDL_UnlockTexture(texture);
    } else {
        // Every byte is written by the conversion, so the buffer is left uninitialised.
        const std::unique_ptr<uint8_t[]> converted(new uint8_t[image.pixels.size()]);
        SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.pixels.data(), pitch, kTextureFormat,
                          converted.get(), pitch);
        SDL_UpdateTexture(texture, nullptr, converted.get(), pitch);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (readied ? readied->opaque : isOpaque(image)) _opaqueTextures.insert(texture);
    return texture;
}

TextureHandle SdlRenderBackend::createRenderTarget(int width, int height) {
    SDL_Texture* texture = SDL_CreateTexture(_renderer, kTextureFormat, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        engine::log("render: cannot create a %dx%d render target: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void SdlRenderBackend::destroyTexture(TextureHandle texture) {
    if (!texture) return;
    _opaqueTextures.erase(texture);
    SDL_DestroyTexture(asSdl(texture));
}

void SdlRenderBackend::prepareTexture(const Image& image) {
    // Only the headless surface's textures are readied: a readied surface costs memory
    // beside the decoded picture while it waits, and the window keeps to a memory budget.
    if (image.empty() || !_surface) return;
    Readied readied;
    readied.memory = TextureMemory::prepare(image.pixels.size());
    readied.opaque = isOpaque(image);
    const std::lock_guard<std::mutex> lock(_readiedMutex);
    _readied.insert_or_assign(image.pixels.data(), std::move(readied));
}

std::optional<SdlRenderBackend::Readied> SdlRenderBackend::takeReadied(const Image& image) {
    const std::lock_guard<std::mutex> lock(_readiedMutex);
    const auto found = _readied.find(image.pixels.data());
    if (found == _readied.end()) return std::nullopt;
    std::optional<Readied> readied(std::move(found->second));
    _readied.erase(found);
    return readied;
}

std::unique_ptr<engine::backend::ImageDecoding> SdlRenderBackend::startDecoding(const std::vector<uint8_t>& encoded) {
    return PngDecoder::isPng(encoded) ? PngSlicedDecoding::start(encoded) : nullptr;
}

bool SdlRenderBackend::decodeImage(const std::vector<uint8_t>& encoded, Image& out) {
    if (PngDecoder::isPng(encoded)) return PngDecoder::decode(encoded, out);
    // SDL2_image keeps shared state of its own; one decode at a time goes through it.
    static std::mutex sdlImage;
    const std::lock_guard<std::mutex> lock(sdlImage);
    std::string noLibrary;
    const SdlImageApi* images = SdlImageApi::load(noLibrary);
    if (!images) {
        engine::log("render: cannot decode image: %s", noLibrary.c_str());
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(encoded.data(), static_cast<int>(encoded.size()));
    SDL_Surface* loaded = stream ? images->loadRw(stream, 1) : nullptr;
    if (!loaded) {
        engine::log("render: cannot decode image: %s", SDL_GetError());
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        engine::log("render: cannot convert image: %s", SDL_GetError());
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.clear();
    out.pixels.reserve(static_cast<size_t>(rgba->w) * rgba->h * 4);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * rgba->pitch;
        out.pixels.insert(out.pixels.end(), row, row + static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return true;
}

bool SdlRenderBackend::savePng(const Image& image, const std::string& path) {
    return !image.empty() && PngEncoder::write(image, path);
}

void SdlRenderBackend::setRenderTarget(TextureHandle target) { SDL_SetRenderTarget(_renderer, asSdl(target)); }

void SdlRenderBackend::clear(RGBA color) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    // SDL clears the whole window, whatever the viewport: the bars first, then the picture.
    const RGBA black{0, 0, 0, 255};
    const bool barsAround = drawsIntoPictureArea();
    const RGBA whole = barsAround ? black : color;
    SDL_SetRenderDrawColor(_renderer, whole.r, whole.g, whole.b, whole.a);
    SDL_RenderClear(_renderer);
    if (!barsAround || color == black) return;
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    const SDL_Rect picture{0, 0, _area->width, _area->height};
    SDL_RenderFillRect(_renderer, &picture);
}

void SdlRenderBackend::copy(const CopyCommand& command) {
    SDL_Texture* texture = asSdl(command.texture);
    const int flip = (command.flipX ? SDL_FLIP_HORIZONTAL : 0) | (command.flipY ? SDL_FLIP_VERTICAL : 0);
    const bool turned = command.angleDegrees != 0.0;
    const bool plain = !turned && flip == 0;
    // An opaque texture drawn unmodulated with alpha blending lands exactly as its texels,
    // and SDL's software blitter copies rows many times faster than it blends them.
    // Turned and mirrored copies keep blending: SDL draws them through an intermediate
    // surface whose see-through corners need it.
    const bool copiedAsIs = plain && command.blend == BlendMode::Alpha && command.modulate == RGBA{} &&
                            _opaqueTextures.count(command.texture) != 0;
    // SDL modulates texels, and adds them, one channel at a time through its slowest
    // blitter, and scales a blended copy into a temporary surface first; the window's own
    // pass draws the same picture faster. Opaque copies go straight into the window in SDL,
    // as fast.
    const bool unscaled = std::abs(command.destination.w - float(command.source.w)) < 0.01f &&
                          std::abs(command.destination.h - float(command.source.h)) < 0.01f;
    const bool modulated = command.modulate != RGBA{};
    const bool additive = command.blend == BlendMode::Additive;
    // Plain blended copies of pictures with see-through texels too: the own pass skips
    // four see-through or copies four opaque texels at once, faster than SDL's blitter.
    const bool blended = command.blend == BlendMode::Alpha && !copiedAsIs;
    const bool ownPass =
        !plain || (unscaled ? modulated || additive || blended : !copiedAsIs && command.blend != BlendMode::Replace);
    if (ownPass && copyOntoWindowSurface(command)) return;
    SDL_SetTextureColorMod(texture, command.modulate.r, command.modulate.g, command.modulate.b);
    SDL_SetTextureAlphaMod(texture, command.modulate.a);
    SDL_SetTextureBlendMode(texture, copiedAsIs ? SDL_BLENDMODE_NONE : toSdl(command.blend));
    const SDL_Rect source{command.source.x, command.source.y, command.source.w, command.source.h};
    const SDL_FRect destination{command.destination.x, command.destination.y, command.destination.w,
                                command.destination.h};
    // SDL's software rotation is several times slower when it smooths, and its triangle
    // path never smooths either; straight copies keep smooth scaling, which is cheap.
    if (_software) SDL_SetTextureScaleMode(texture, turned ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (plain)
        SDL_RenderCopyF(_renderer, texture, &source, &destination);
    else
        SDL_RenderCopyExF(_renderer, texture, &source, &destination, command.angleDegrees, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderBackend::fillRect(const PixelRect& rect, RGBA color, BlendMode blend) {
    // SDL blends every pixel of a fill, even an opaque one, where a plain fill gives the
    // very same pixels.
    if (blend == BlendMode::Alpha && color.a == 255) blend = BlendMode::Replace;
    if (blend == BlendMode::Alpha && blendFillOnOwnSurface(rect, color)) return;
    SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
    const SDL_FRect r{rect.x, rect.y, rect.w, rect.h};
    SDL_RenderFillRectF(_renderer, &r);
}

void SdlRenderBackend::drawTriangles(TextureHandle texture, const Vertex* vertices, int vertexCount, const int* indices,
                                     int indexCount, BlendMode blend) {
    if (texture) {
        SDL_SetTextureColorMod(asSdl(texture), 255, 255, 255);
        SDL_SetTextureAlphaMod(asSdl(texture), 255);
        SDL_SetTextureBlendMode(asSdl(texture), toSdl(blend));
    } else {
        SDL_SetRenderDrawBlendMode(_renderer, toSdl(blend));
    }
    SDL_RenderGeometry(_renderer, asSdl(texture), reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

namespace {

// Four pixels' bytes, and the same bytes widened to 16-bit lanes so that a product of two
// bytes fits (GCC and Clang vector extensions; the compiler picks the instructions).
using PixelBytes = uint8_t __attribute__((vector_size(16)));
using PixelWords = uint16_t __attribute__((vector_size(32)));

// dst * keep / 255 + source for each byte, as SDL rounds it.
void blendRow(uint8_t* bytes, int pixels, uint16_t keep, const PixelWords& source) {
    int x = 0;
    for (; x + 4 <= pixels; x += 4) {
        PixelBytes chunk;
        std::memcpy(&chunk, bytes + x * 4, sizeof chunk);
        const PixelWords scaled = __builtin_convertvector(chunk, PixelWords) * keep;
        // scaled / 255 in every lane, exact for products of two bytes.
        const PixelWords blended = ((scaled + 1 + (scaled >> 8)) >> 8) + source;
        chunk = __builtin_convertvector(blended, PixelBytes);
        std::memcpy(bytes + x * 4, &chunk, sizeof chunk);
    }
    for (int i = x * 4; i < pixels * 4; ++i) bytes[i] = uint8_t(bytes[i] * keep / 255 + source[i % 4]);
}

}  // namespace

// SDL's own blended fill for this format works one channel of one pixel at a time, a
// few times slower than this loop, which blends four pixels at once. It keeps SDL's
// arithmetic to the bit (colour premultiplied by alpha, then every channel
// dst * (255 - a) / 255 + src, rounded down) and SDL's rounding of the rectangle, so
// frames stay identical. Only the headless surface is reachable this way; windows and
// render targets keep SDL's.
bool SdlRenderBackend::blendFillOnOwnSurface(const PixelRect& rect, RGBA color) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !_surface || SDL_GetRenderTarget(_renderer) ||
        _surface->format->format != kTextureFormat)
        return false;
    SDL_Rect area{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                  std::max(static_cast<int>(rect.h), 1)};
    SDL_Rect bounds{0, 0, _surface->w, _surface->h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(_renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
    }
    if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
    SDL_RenderFlush(_renderer);  // what is queued lands first
    const unsigned a = color.a;
    // ARGB8888 lies in memory as B, G, R, A on little-endian machines.
    const uint16_t b = uint16_t(color.b * a / 255), g = uint16_t(color.g * a / 255), r = uint16_t(color.r * a / 255);
    const uint16_t alpha = uint16_t(a);
    const PixelWords source{b, g, r, alpha, b, g, r, alpha, b, g, r, alpha, b, g, r, alpha};
    auto* pixels = static_cast<uint8_t*>(_surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y)
        blendRow(pixels + y * _surface->pitch + area.x * 4, area.w, uint16_t(255 - a), source);
    return true;
}

// A software window's turned, mirrored and blended scaled copies are drawn here in one
// pass instead of through SDL's temporary surfaces, and so are its tinted, translucent,
// additive and blended ones. The headless surface keeps SDL's copies, so its
// pictures stay what they always were; render targets (masks) keep them too.
bool SdlRenderBackend::copyOntoWindowSurface(const CopyCommand& command) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !_software || _surface || SDL_GetRenderTarget(_renderer)) return false;
    SDL_Window* window = SDL_RenderGetWindow(_renderer);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen ||
        (screen->format->format != SDL_PIXELFORMAT_ARGB8888 && screen->format->format != SDL_PIXELFORMAT_RGB888))
        return false;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    SDL_Rect viewport;
    SDL_RenderGetViewport(_renderer, &viewport);
    if (scaleX != 1 || scaleY != 1 || viewport.x < 0 || viewport.y < 0 || viewport.x + viewport.w > screen->w ||
        viewport.y + viewport.h > screen->h)
        return false;
    SDL_Texture* texture = asSdl(command.texture);
    Uint32 format = 0;
    int width = 0, height = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 || format != kTextureFormat) return false;
    SDL_RenderFlush(_renderer);  // what is queued lands first
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &texelPitch) != 0) return false;
    // The viewport (the letterbox's picture) is the surface drawn on; clips are inside it.
    IntRect clip{0, 0, viewport.w, viewport.h};
    if (SDL_RenderIsClipEnabled(_renderer)) {
        SDL_Rect r;
        SDL_RenderGetClipRect(_renderer, &r);
        clip = IntRect{r.x, r.y, r.w, r.h};
    }
    auto* picture = static_cast<uint8_t*>(screen->pixels) + viewport.y * screen->pitch + viewport.x * 4;
    const AffineCopy::Plane target{picture, viewport.w, viewport.h, screen->pitch};
    const AffineCopy::Plane source{static_cast<uint8_t*>(texels), width, height, texelPitch};
    if (command.destination.w * command.destination.h < kBandedPixels) {
        AffineCopy::draw(target, clip, source, command);
    } else {
        // Every pixel depends on its own position alone, so bands of rows land exactly as
        // one pass would.
        if (!_bands)
            _bands =
                std::make_unique<RowBands>(int(std::min(kMostBandHelpers, std::thread::hardware_concurrency() / 2)));
        int top = 0, bottom = 0;
        rowsOf(command, top, bottom);
        top = std::max(top, clip.y);
        bottom = std::min(bottom, clip.y + clip.h);
        const int bands = _bands->threads() * 2;
        _bands->run(bands, [&](int band) {
            const int from = top + (bottom - top) * band / bands, to = top + (bottom - top) * (band + 1) / bands;
            if (from < to) AffineCopy::draw(target, IntRect{clip.x, from, clip.w, to - from}, source, command);
        });
    }
    SDL_UnlockTexture(texture);
    return true;
}

void SdlRenderBackend::setClipRect(const IntRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect r{rect->x, rect->y, rect->w, rect->h};
    SDL_RenderSetClipRect(_renderer, &r);
}

bool SdlRenderBackend::readPixels(const IntRect& rect, Image& out) {
    out = Image(rect.w, rect.h);
    if (rect.empty()) return false;
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    // SDL reads the window's own pixels, bars included: the picture starts at its area.
    if (drawsIntoPictureArea()) {
        r.x += _area->x;
        r.y += _area->y;
    }
    if (SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), rect.w * 4) != 0) {
        engine::log("render: cannot read pixels back: %s", SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderBackend::present() {
    if (!_surface) SDL_RenderPresent(_renderer);
}

}  // namespace platform
