// What a frame costs to draw on SDL's software renderer (the headless backend), next to
// the limit: the very same SDL calls made directly, with no scene graph or batching in
// between. Scene: 300 sprites of mixed sizes (a third turning, some scaled, mirrored or
// additive), two Japanese outline labels and a 200-particle emitter, on 640 x 1136.

#include "headless/HeadlessPlatform.h"
#include "sdl/AffineCopy.h"
#include "sdl/RowBands.h"
#include "sdl/SdlRenderBackend.h"

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionsInterval.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <variant>

namespace {

using namespace engine;
using backend::BlendMode;
using backend::CopyCommand;
using backend::Image;

// The scene's two labels and both label benchmarks read this one file, so their timings hold only
// for the font installed at this path.
const char* kFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// Builds a test picture of size x size RGBA texels: a two-texel white frame around one flat
// colour, with translucent diagonals running across both. Opaque and see-through texels are mixed
// on purpose: a picture that was opaque throughout could be copied without blending.
Image picture(int size, uint8_t r, uint8_t g, uint8_t b) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = image.at(x, y);
            const bool edge = x < 2 || y < 2 || x >= size - 2 || y >= size - 2;
            p[0] = edge ? 255 : r;
            p[1] = edge ? 255 : g;
            p[2] = edge ? 255 : b;
            // Each diagonal where x + y divides by 7 gets alpha 160, so about one texel in seven:
            // (3, 4) sums to 7 and is translucent, (3, 5) sums to 8 and is opaque.
            p[3] = (x + y) % 7 == 0 ? 160 : 255;
        }
    return image;
}

// Fills a scene with the fixed mix of work the frame benchmarks share. It adds pictures to the
// texture cache, so the platform has to exist first; Stage sees to that. Changing anything here
// shifts the results of each benchmark that uses a Stage.
Scene* buildScene() {
    Scene* scene = Scene::create();
    const int sizes[] = {24, 48, 96, 160};
    Texture2D* textures[4];
    for (int i = 0; i < 4; ++i)
        textures[i] = TextureCache::getInstance()->addImage(
            picture(sizes[i], uint8_t(60 * i), uint8_t(200 - 40 * i), 120), "bench/" + std::to_string(i));
    // The fixed seed gives every run of one build the same layout. Some draws below are
    // conditional, so changing a condition also moves all the sprites after it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(0, 640), y(0, 1136), unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        // Neighbouring sprites use different textures (24, 48, 96, 160, then 24 again), so the
        // batching finds no run of sprites sharing one.
        Sprite* sprite = Sprite::createWithTexture(textures[i % 4]);
        sprite->setPosition(x(random), y(random));
        // Strides of 3, 5, 7 and 11 give 100 turning, 60 scaled, 43 mirrored and 28 additive
        // sprites, overlapping in many combinations; sprite 0 has every trait. A full turn takes 2
        // to 3 seconds, different for each sprite, so the angles drift apart.
        if (i % 3 == 0) sprite->runAction(RepeatForever::create(RotateBy::create(2.0f + unit(random), 360.0f)));
        if (i % 5 == 0) sprite->setScale(0.5f + unit(random));
        if (i % 7 == 0) sprite->setFlippedX(true);
        if (i % 11 == 0) sprite->setBlendFunc(BlendFunc::ADDITIVE);
        // The stride equals the number of textures, so the 75 faded sprites all show the smallest
        // picture, with opacities from 150 to 250.
        if (i % 4 == 0) sprite->setOpacity(uint8_t(150 + 100 * unit(random)));
        scene->addChild(sprite);
    }
    Label* title = Label::createWithTTF("残り時間 40.00", kFont, 40);
    title->setPosition(320, 1080);
    scene->addChild(title);
    Label* text = Label::createWithTTF("箱の幅で折り返す日本語の文章です。行の高さも変えられます。", kFont, 25,
                                       Size(270, 165), TextHAlignment::LEFT, TextVAlignment::TOP);
    text->setLineHeight(30);
    text->setPosition(320, 300);
    scene->addChild(text);

    ParticleConfig config;
    // 200 particles a second living 1.5 s would come to 300 alive, so the cap of 200 is what
    // limits the emitter, reached after about one second. Raising the rate alone would hardly add
    // work to a frame.
    config.totalParticles = 200;
    config.emissionRate = 200;
    config.life = 1.5f;
    config.angle = 90;
    config.angleVariance = 30;
    config.startSize = 24;
    config.endSize = 8;
    config.startColor = Color4F(1, 0.6f, 0.2f, 1);
    config.endColor = Color4F(1, 0.2f, 0.2f, 0.2f);
    config.gravityMode.gravity = Vec2(0, -200);
    config.gravityMode.speed = 250;
    config.startSpinVariance = 180;
    ParticleSystemQuad* particles = ParticleSystemQuad::createWithConfig(config, textures[0]);
    particles->setPosition(320, 500);
    scene->addChild(particles);
    return scene;
}

// The headless platform with the benchmark scene running and its emitter warmed up.
struct Stage {
    // Declared first and so built before the constructor body runs, which needs it for textures
    // and labels.
    platform::HeadlessPlatform platform;
    // Borrowed: the stage does not delete it.
    Scene* scene = nullptr;

    // The view and its 640 x 1136 design size are set before the scene is built and run. The 120
    // frames come to two seconds at 60 a second, twice what the emitter needs to fill up.
    Stage() {
        GLView* view = GLView::create("bench");
        view->setDesignResolutionSize(640, 1136, ResolutionPolicy::EXACT_FIT);
        Director::getInstance()->setOpenGLView(view);
        scene = buildScene();
        Director::getInstance()->runWithScene(scene);
        platform.runFrames(120);
    }
    // Draws without updating: no scheduler or action step runs here, so sprites and particles stay
    // where the warm-up left them and each iteration draws the same picture. The caller has to
    // flush before it reads the clock.
    void drawFrame() {
        BatchRenderer& renderer = platform.getRenderer();
        renderer.beginFrame();
        scene->visit(&renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
    }
};

// Passes every call on to the real backend and keeps a copy, for the direct replay.
class RecordingBackend : public platform::SdlRenderBackend {
public:
    struct Fill {
        backend::PixelRect rect;
        backend::RGBA color;
        BlendMode blend;
    };
    // Holds copies of the vertices and indices, because the caller's arrays need only last for the
    // length of the call. The texture is just a handle and must outlive the recording.
    struct Triangles {
        backend::TextureHandle texture;
        std::vector<backend::Vertex> vertices;
        std::vector<int> indices;
        BlendMode blend;
    };
    // One list for all three kinds keeps the order of the calls; with blending, a replay in
    // another order would give other pixels.
    std::vector<std::variant<CopyCommand, Fill, Triangles>> calls;

    explicit RecordingBackend(SDL_Renderer* renderer) : SdlRenderBackend(renderer) {}
    // This override and the next two only record: nothing they receive reaches the renderer. Calls
    // not overridden here go to SdlRenderBackend as usual.
    void copy(const CopyCommand& command) override { calls.emplace_back(command); }
    void fillRect(const backend::PixelRect& rect, backend::RGBA color, BlendMode blend) override {
        calls.emplace_back(Fill{rect, color, blend});
    }
    void drawTriangles(backend::TextureHandle texture, const backend::Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount, BlendMode blend) override {
        calls.emplace_back(
            Triangles{texture, {vertices, vertices + vertexCount}, {indices, indices + indexCount}, blend});
    }
    bool prefersCopies() const override { return true; }
};

// Any mode other than Additive and Replace falls through to ordinary alpha blending, including one
// added to the enum later.
SDL_BlendMode sdlBlend(BlendMode blend) {
    return blend == BlendMode::Additive  ? SDL_BLENDMODE_ADD
           : blend == BlendMode::Replace ? SDL_BLENDMODE_NONE
                                         : SDL_BLENDMODE_BLEND;
}

// The frame's SDL calls, prepared once, made straight on the renderer.
struct DirectFrame {
    // Borrowed from the stage's platform, like the textures in the calls, so a DirectFrame must
    // not be used after its stage is gone.
    SDL_Renderer* renderer;
    std::vector<std::variant<CopyCommand, RecordingBackend::Fill, RecordingBackend::Triangles>> calls;

    void draw() const {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const auto& call : calls) {
            if (const auto* c = std::get_if<CopyCommand>(&call)) {
                auto* texture = static_cast<SDL_Texture*>(c->texture);
                // Colour, alpha, blend and scale mode stick to an SDL texture. Many sprites share
                // one, so each copy sets them all; otherwise a sprite would inherit the opacity of
                // the one before.
                SDL_SetTextureColorMod(texture, c->modulate.r, c->modulate.g, c->modulate.b);
                SDL_SetTextureAlphaMod(texture, c->modulate.a);
                SDL_SetTextureBlendMode(texture, sdlBlend(c->blend));
                const SDL_Rect src{c->source.x, c->source.y, c->source.w, c->source.h};
                const SDL_FRect dst{c->destination.x, c->destination.y, c->destination.w, c->destination.h};
                const int flip = (c->flipX ? SDL_FLIP_HORIZONTAL : 0) | (c->flipY ? SDL_FLIP_VERTICAL : 0);
                SDL_SetTextureScaleMode(texture, c->angleDegrees != 0 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                // The plain copy serves only upright, unmirrored sprites. The null centre in the
                // other call turns the sprite about the middle of its destination.
                if (c->angleDegrees == 0 && flip == 0)
                    SDL_RenderCopyF(renderer, texture, &src, &dst);
                else
                    SDL_RenderCopyExF(renderer, texture, &src, &dst, c->angleDegrees, nullptr, SDL_RendererFlip(flip));
            } else if (const auto* f = std::get_if<RecordingBackend::Fill>(&call)) {
                SDL_SetRenderDrawBlendMode(renderer, sdlBlend(f->blend));
                SDL_SetRenderDrawColor(renderer, f->color.r, f->color.g, f->color.b, f->color.a);
                const SDL_FRect r{f->rect.x, f->rect.y, f->rect.w, f->rect.h};
                SDL_RenderFillRectF(renderer, &r);
            } else if (const auto* t = std::get_if<RecordingBackend::Triangles>(&call)) {
                auto* texture = static_cast<SDL_Texture*>(t->texture);
                // Untextured triangles come with a null texture, which SDL_RenderGeometry accepts
                // but which has no blend mode to set.
                if (texture) SDL_SetTextureBlendMode(texture, sdlBlend(t->blend));
                // The cast relies on backend::Vertex having exactly the memory layout of
                // SDL_Vertex: position, colour, texture coordinate. A field added or moved there
                // would still compile and draw garbage.
                SDL_RenderGeometry(renderer, texture, reinterpret_cast<const SDL_Vertex*>(t->vertices.data()),
                                   int(t->vertices.size()), t->indices.data(), int(t->indices.size()));
            }
        }
        SDL_RenderFlush(renderer);
    }
};

// Visits the scene once through a separate batch renderer on the stage's own SDL renderer, since
// SDL textures work only with the renderer that made them. With no update in between, the recorded
// frame is the one drawFrame draws.
DirectFrame recordFrame(Stage& stage) {
    SDL_Renderer* sdl = stage.platform.getRenderBackend().sdlRenderer();
    RecordingBackend recorder(sdl);
    BatchRenderer renderer(&recorder);
    renderer.beginFrame();
    stage.scene->visit(&renderer, AffineTransform::IDENTITY);
    renderer.endFrame();
    return DirectFrame{sdl, std::move(recorder.calls)};
}

// SDL may queue render calls; flushing makes the drawing itself fall inside the measured time.
void flush(Stage& stage) { SDL_RenderFlush(stage.platform.getRenderBackend().sdlRenderer()); }

void BM_FrameSoftware(benchmark::State& state) {
    Stage stage;
    const DirectFrame direct = recordFrame(stage);
    double engineSeconds = 0, directSeconds = 0;
    // Both ways of drawing alternate within one iteration, so a slow spell of the machine hits
    // both. Only the engine's part is reported as the iteration's time; the direct part goes into
    // the counters.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.drawFrame();
        flush(stage);
        const auto middle = std::chrono::steady_clock::now();
        direct.draw();
        const auto end = std::chrono::steady_clock::now();
        const double frame = std::chrono::duration<double>(middle - start).count();
        engineSeconds += frame;
        directSeconds += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(frame);
    }
    const auto& stats = stage.platform.getRenderer().getLastFrameStats();
    state.counters["quads"] = stats.quads;
    state.counters["copies"] = stats.copies;
    state.counters["triangle_batches"] = stats.triangleBatches;
    state.counters["direct_sdl_ms"] = benchmark::Counter(directSeconds * 1e3 / double(state.iterations()));
    // The engine's cost as a multiple of the bare SDL calls: 6 ms against 5 ms gives 1.2, and 1.0
    // would mean that visiting and batching cost nothing.
    state.counters["x_direct_sdl"] = engineSeconds / directSeconds;
}
BENCHMARK(BM_FrameSoftware)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with every quad sent as triangles: what the copy path saves.
void BM_FrameSoftwareTrianglesOnly(benchmark::State& state) {
    Stage stage;
    // Set after the stage's warm-up, and on the renderer of this stage's platform.
    stage.platform.getRenderer().setCopiesEnabled(false);
    for (auto _ : state) {
        stage.drawFrame();
        flush(stage);
    }
    state.counters["triangle_batches"] = stage.platform.getRenderer().getLastFrameStats().triangleBatches;
}
BENCHMARK(BM_FrameSoftwareTrianglesOnly)->Unit(benchmark::kMillisecond);

// A translucent full-screen shade (the game's dialog and start backdrops) on the headless
// surface, blended by the backend's own loop, and on a render target of the same size,
// where SDL blends it: the same pixels either way.
void BM_ShadeFill(benchmark::State& state) {
    auto backend = platform::SdlRenderBackend::createSoftware(640, 1136);
    // A null target stands for the headless surface itself.
    backend::TextureHandle target = state.range(0) ? backend->createRenderTarget(640, 1136) : nullptr;
    backend->setRenderTarget(target);
    for (auto _ : state) {
        backend->fillRect(backend::PixelRect{0, 0, 640, 1136}, backend::RGBA{0, 0, 0, 130}, BlendMode::Alpha);
        SDL_RenderFlush(backend->sdlRenderer());
    }
    // Back to the surface first, so that the target is not destroyed while still bound.
    backend->setRenderTarget(nullptr);
    backend->destroyTexture(target);
}
BENCHMARK(BM_ShadeFill)->ArgName("sdl")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 160 x 160 copy with see-through texels on the 640 x 1136 software surface, as SDL
// draws it and as the window's own pass does. range(0): 0 upright at one texel a pixel, 1
// turned by 30 degrees, 2 mirrored, 3 scaled down to 48 x 48 (a particle), 4 scaled up to
// 240 x 240; range(1): 1 the own pass; range(2): the copy's alpha; range(3): 1 additive.
void BM_CopyPass(benchmark::State& state) {
    auto backend = platform::SdlRenderBackend::createSoftware(640, 1136);
    const Image image = picture(160, 200, 80, 40);
    backend::TextureHandle texture = backend->createTexture(image);
    CopyCommand copy;
    copy.texture = texture;
    copy.source = backend::IntRect{0, 0, 160, 160};
    const float size = state.range(0) == 3 ? 48.0f : state.range(0) == 4 ? 240.0f : 160.0f;
    // All five shapes stay inside the surface, so clipping does not enter the comparison: the
    // largest ends at (440, 640), and the turned one reaches about 109 pixels each way from its
    // centre at (280, 480).
    copy.destination = backend::PixelRect{200, 400, size, size};
    copy.angleDegrees = state.range(0) == 1 ? 30.0 : 0.0;
    copy.flipX = state.range(0) == 2;
    copy.modulate = backend::RGBA{255, 255, 255, uint8_t(state.range(2))};
    copy.blend = state.range(3) ? BlendMode::Additive : BlendMode::Alpha;
    SDL_Surface* surface = backend->surface();
    SDL_Texture* sdlTexture = static_cast<SDL_Texture*>(texture);
    void* texels = nullptr;
    int pitch = 0;
    for (auto _ : state) {
        if (state.range(1)) {
            // Locking yields the address and row pitch of the texels. It is timed too, as part of
            // what the own pass costs.
            SDL_LockTexture(sdlTexture, nullptr, &texels, &pitch);
            platform::AffineCopy::draw({static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch},
                                       backend::IntRect{0, 0, surface->w, surface->h},
                                       {static_cast<uint8_t*>(texels), 160, 160, pitch}, copy);
            SDL_UnlockTexture(sdlTexture);
        } else {
            backend->copy(copy);
            SDL_RenderFlush(backend->sdlRenderer());
        }
    }
    backend->destroyTexture(texture);
}
BENCHMARK(BM_CopyPass)
    ->ArgNames({"shape", "own", "alpha", "additive"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}, {200, 255}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A backend that draws nothing: the cost of visiting, classifying and batching alone.
class NullBackend : public backend::RenderBackend {
public:
    // The scene's design size, so batching sees the same output dimensions as in the drawn
    // benchmarks.
    int outputWidth() const override { return 640; }
    int outputHeight() const override { return 1136; }
    bool prefersCopies() const override { return true; }
    // Any non-null pointer will do as a handle, since no method here looks behind it; null could
    // be taken for a failure.
    backend::TextureHandle createTexture(const Image&) override { return this; }
    backend::TextureHandle createRenderTarget(int, int) override { return this; }
    void destroyTexture(backend::TextureHandle) override {}
    bool decodeImage(const std::vector<uint8_t>&, Image&) override { return false; }
    bool savePng(const Image&, const std::string&) override { return false; }
    void setRenderTarget(backend::TextureHandle) override {}
    void clear(backend::RGBA) override {}
    void copy(const CopyCommand& c) override { benchmark::DoNotOptimize(c.angleDegrees); }
    void fillRect(const backend::PixelRect&, backend::RGBA, BlendMode) override {}
    void drawTriangles(backend::TextureHandle, const backend::Vertex* v, int, const int*, int, BlendMode) override {
        benchmark::DoNotOptimize(v);
    }
    void setClipRect(const backend::IntRect*) override {}
    bool readPixels(const backend::IntRect&, Image&) override { return false; }
    void present() override {}
};

void BM_VisitAndBatch(benchmark::State& state) {
    Stage stage;
    NullBackend nothing;
    // Draws the stage's scene through a second renderer. The texture handles still belong to the
    // stage's platform, and the null backend ignores them.
    BatchRenderer renderer(&nothing);
    for (auto _ : state) {
        renderer.beginFrame();
        stage.scene->visit(&renderer, AffineTransform::IDENTITY);
        renderer.endFrame();
    }
    state.counters["copies"] = renderer.getLastFrameStats().copies;
}
BENCHMARK(BM_VisitAndBatch)->Unit(benchmark::kMicrosecond);

// The other half of a frame: two update steps of 1/60 s and no drawing. The scene moves on with
// each iteration, unlike in the drawing benchmarks.
void BM_UpdateOnly(benchmark::State& state) {
    Stage stage;
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->getScheduler()->update(1.0f / 60.0f);
        director->getActionManager()->update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_UpdateOnly)->Unit(benchmark::kMicrosecond);

// A bitmap-font style per-frame pattern on an outline label: new text, then the same box
// width again; the second call must cost next to nothing.
void BM_LabelSameWidthAgain(benchmark::State& state) {
    // Not used by name, but the label needs the platform that the stage sets up.
    Stage stage;
    Label* label = Label::createWithTTF("40.00", kFont, 36);
    // The first call does the layout outside the timing, so the loop measures only the repeat.
    label->setWidth(140);
    for (auto _ : state) label->setWidth(140);
}
BENCHMARK(BM_LabelSameWidthAgain);

void BM_LabelNewText(benchmark::State& state) {
    Stage stage;
    Label* label = Label::createWithTTF("40.00", kFont, 36);
    label->setWidth(140);
    int i = 0;
    // Counts from 4000 down to 1 and starts again, so each text differs from the one before and no
    // call can be skipped as unchanged.
    for (auto _ : state) label->setString(std::to_string(4000 - (i++ % 4000)));
}
BENCHMARK(BM_LabelNewText);

}  // namespace

namespace {

// Making one 2048 x 2048 texture from decoded pixels on the software renderer: a rescue
// atlas as the engine thread makes it when the flight first draws it.
void BM_SoftwareTextureFromPicture(benchmark::State& state) {
    auto backend = platform::SdlRenderBackend::createSoftware(640, 1136);
    const Image image = picture(2048, 90, 160, 30);
    // Each iteration frees its texture, about 16.8 MB at four bytes a texel, so memory does not
    // pile up; the time includes the release.
    for (auto _ : state) backend->destroyTexture(backend->createTexture(image));
}
BENCHMARK(BM_SoftwareTextureFromPicture)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A full-screen 640 x 1136 layer with see-through texels blended onto the software surface:
// by SDL (bands:0) and by the own pass in that many bands of rows on as many threads.
void BM_FullScreenLayer(benchmark::State& state) {
    auto backend = platform::SdlRenderBackend::createSoftware(640, 1136);
    Image image(640, 1136);
    for (int y = 0; y < 1136; ++y)
        for (int x = 0; x < 640; ++x) {
            uint8_t* p = image.at(x, y);
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 90;
            // Three zones: 400 opaque rows, 400 whose alpha follows x, and 336 fully clear. Bands
            // of equal height therefore hold unequal work: of four, the first is all opaque and
            // the last all clear.
            p[3] = y < 400 ? 255 : y < 800 ? uint8_t(x % 256) : 0;
        }
    backend::TextureHandle texture = backend->createTexture(image);
    CopyCommand copy;
    copy.texture = texture;
    copy.source = backend::IntRect{0, 0, 640, 1136};
    copy.destination = backend::PixelRect{0, 0, 640, 1136};
    const int bands = int(state.range(0));
    // One fewer than the bands, as the calling thread works on a band too.
    platform::RowBands helpers(bands - 1);
    SDL_Surface* surface = backend->surface();
    SDL_Texture* sdlTexture = static_cast<SDL_Texture*>(texture);
    for (auto _ : state) {
        if (bands == 0) {
            backend->copy(copy);
            SDL_RenderFlush(backend->sdlRenderer());
            continue;
        }
        void* texels = nullptr;
        int pitch = 0;
        // Locked once, on the thread that owns the renderer; the bands get only plain pointers.
        SDL_LockTexture(sdlTexture, nullptr, &texels, &pitch);
        // The lambda borrows locals and the texture is unlocked right after, so this depends on
        // run returning only when the last band is done.
        helpers.run(bands, [&](int band) {
            // Multiplying before dividing makes each band end where the next begins, even with a
            // remainder: three bands would be rows 0 to 378, 378 to 757 and 757 to 1136. No row is
            // missed, and no two threads write the same one.
            const int top = 1136 * band / bands, bottom = 1136 * (band + 1) / bands;
            platform::AffineCopy::draw({static_cast<uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch},
                                       backend::IntRect{0, top, 640, bottom - top},
                                       {static_cast<uint8_t*>(texels), 640, 1136, pitch}, copy);
        });
        SDL_UnlockTexture(sdlTexture);
    }
    backend->destroyTexture(texture);
}
// Measured in real time, because the processor time of the main thread would leave out the work of
// the helpers.
BENCHMARK(BM_FullScreenLayer)
    ->ArgName("bands")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
