// Every picture passes one gate before it is decoded: a PNG, sized by the one header that
// opens it, within the image limits and within the budget of all decoded pictures.
#include "FakeBackends.h"

#include "engine/core/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/services/FileUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bytes = std::vector<uint8_t>;

// Counts line ends, not lines: "a\nb" gives 1. A logged message therefore counts once it ends in a
// newline, and an empty log gives 0.
int countLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Writes the most significant byte first, the order PNG uses for its numbers. The cast keeps the
// low eight bits of each shift, so 300 becomes 0, 0, 1, 44.
void put32(Bytes& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
}

// A chunk with a made-up CRC: the gate reads layout, not checksums.
void chunk(Bytes& out, const char* type, const Bytes& body) {
    // The length covers the body alone, so a chunk takes 12 bytes more than its body: four for the
    // length, four for the type and four for the CRC.
    put32(out, uint32_t(body.size()));
    // Copies exactly four characters, so the type must have at least that many; the terminating
    // zero is left out.
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    put32(out, 0);
}

// Builds the 13 bytes of an IHDR body: two sides of four bytes, then bit depth 8, colour type 6
// (RGBA), and zeros for compression, filter and interlace.
Bytes header(uint32_t width, uint32_t height) {
    Bytes body;
    put32(body, width);
    put32(body, height);
    body.insert(body.end(), {8, 6, 0, 0, 0});
    return body;
}

// The eight bytes that open a PNG stream. Cases that leave them out fail on this check, before any
// chunk is looked at.
const Bytes kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Signature, then the chunks given, then IEND.
Bytes png(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    // Nothing here checks the order or the content of the chunks, so a test can build streams that
    // break the rules, such as two headers or a chunk in front of the header.
    Bytes out = kSignature;
    for (const auto& [type, body] : chunks) chunk(out, type, body);
    chunk(out, "IEND", {});
    return out;
}

// The shortest stream used as a good picture. Its single IDAT byte is not real pixel data, which
// is enough because the fake backend does the decoding.
Bytes png(uint32_t width, uint32_t height) { return png({{"IHDR", header(width, height)}, {"IDAT", {0}}}); }

// Sets up a texture cache that decodes through the fake backend, whose counter shows whether a
// picture got past the gate.
class ImageGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The singletons outlive a test, so the old instance goes first and the new one starts
        // with this root path alone.
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(TAVREL_TEST_DATA_DIR "/ui");
        textures()->setBackend(&backend);
    }
    void TearDown() override {
        // The pool is emptied while the cache still exists, and the cache goes while the backend
        // it was given is still alive: a fixture's members are destroyed after TearDown returns.
        engine::AutoreleasePool::getInstance()->clear();
        engine::TextureCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }
    // Fetches the instance anew on each call. A stored pointer would dangle once a test destroys
    // the cache halfway, as the by-name test does.
    static engine::TextureCache* textures() { return engine::TextureCache::getInstance(); }

    fake::RenderBackend backend;
};

}  // namespace

TEST_F(ImageGateTest, OnlyAPngWithOneHeaderWithinTheLimitsReachesTheDecoder) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* logged;  // part of the one line; nullptr when the picture is decoded
    };
    // The first header declares a harmless 1x1, so a gate that stopped reading there would let the
    // stream through; the huge size stands in the third chunk.
    Bytes secondHeader = png({{"IHDR", header(1, 1)}, {"IDAT", {0}}, {"IHDR", header(30000, 30000)}});
    Bytes cutAfterHeader = png(2, 2);
    // The signature and the header chunk take 8 + 25 = 33 bytes. Six more leave the next chunk
    // with its length and half of its type.
    cutAfterHeader.resize(33 + 6);
    Bytes overlongChunk = png(1, 1);
    // The IDAT length was 1, so setting its top byte makes it 0x80000001, past the 2^31 - 1 that
    // PNG allows for a chunk.
    overlongChunk[33] = 0x80;  // the length of the chunk after the header
    // The size rows stand on both sides of the limits: 8192 passes as a side and 8193 does not. In
    // 4097x4096 both sides are allowed, so it is the area that refuses it.
    const Case cases[] = {
        {"a GIF declaring 65522x65531",
         {'G', 'I',  'F', '8', '9', 'a', 0xF2, 0xFF, 0xFB, 0xFF, 0xF7, 0,
          0,   0x2C, 0,   0,   0,   0,   0xF2, 0xFF, 0xFB, 0xFF, 0,    0x3B},
         "not a PNG image"},
        {"a JPEG declaring 20000x20000", {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x4E, 0x20, 0x4E, 0x20, 3}, "not a PNG"},
        {"a BMP", {'B', 'M', 54, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 0x10, 0x27, 0, 0}, "not a PNG"},
        {"a second header declaring 30000x30000", secondHeader, "a second header"},
        {"a header that is not the first chunk", png({{"tEXt", {'a', 0, 'b'}}, {"IHDR", header(1, 1)}}),
         "does not open with a whole header"},
        {"a header of the wrong length", png({{"IHDR", Bytes(12, 1)}}), "does not open with a whole header"},
        {"the signature alone", kSignature, "does not open with a whole header"},
        {"no pixels", png(0, 5), "declares no pixels"},
        {"one side too long", png(8193, 1), "8193x1"},
        {"too many pixels", png(4097, 4096), "4097x4096"},
        {"a chunk longer than PNG allows", overlongChunk, "longer than PNG allows"},
        {"the largest side", png(8192, 1), nullptr},
        {"one pixel", png(1, 1), nullptr},
        {"a stream cut short after its header (passes; a real decoder refuses it)", cutAfterHeader, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on across the cases, so each case compares it with its value just
        // before the call.
        const int decodes = backend.decodes;
        testing::internal::CaptureStderr();
        // The description doubles as the cache key, which gives each case a key of its own.
        engine::Texture2D* texture = textures()->addImageFromData(c.bytes, c.what);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(backend.decodes - decodes, c.logged ? 0 : 1) << "refused before any decoder saw it";
        if (c.logged) {
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(countLines(log), 1) << log;
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        } else {
            EXPECT_NE(texture, nullptr);
            EXPECT_EQ(log, "");
        }
    }
}

// A file's name says nothing: the bytes decide, one by one and among the pictures decoded together.
TEST_F(ImageGateTest, AFileIsJudgedByItsBytesNotItsName) {
    for (bool together : {false, true}) {
        SCOPED_TRACE(together ? "together" : "alone");
        // A fresh cache for each round keeps the second from being answered with anything the
        // first one left; the new instance needs the backend again.
        engine::TextureCache::destroyInstance();
        textures()->setBackend(&backend);
        const int decodes = backend.decodes;
        testing::internal::CaptureStderr();
        if (together) {
            // The results stand in the order of the names, with a null in the place of a refused
            // file, so one bad file doesn't cost the others their textures.
            const auto loaded = textures()->addImages({"gif_named_png.png", "two_headers.png", "spark.png"});
            EXPECT_EQ(loaded[0], nullptr);
            EXPECT_EQ(loaded[1], nullptr);
            ASSERT_NE(loaded[2], nullptr);
            loaded[2]->getBackendHandle();  // the pixels, decoded on need
        } else {
            EXPECT_EQ(textures()->addImage("gif_named_png.png"), nullptr);
            EXPECT_EQ(textures()->addImage("two_headers.png"), nullptr);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(countLines(log), 2) << log;
        EXPECT_NE(log.find("gif_named_png.png\" is not decoded: it is not a PNG image"), std::string::npos) << log;
        EXPECT_NE(log.find("two_headers.png\" is not decoded: its PNG stream holds a second header"), std::string::npos)
            << log;
        // The good file is loaded in the round that loads together, and its one decode comes from
        // asking for the handle. The refused files add none in either round.
        EXPECT_EQ(backend.decodes - decodes, together ? 1 : 0);
    }
}

TEST_F(ImageGateTest, DecodedPicturesKeepToTheirBudgetAndGiveTheirShareBack) {
    // 100 x 100 pixels of four bytes are 40000 bytes, so three pictures fill the budget of 120000
    // exactly, and reaching it is still allowed.
    const uint64_t picture = 100 * 100 * 4;
    textures()->setImageBudget(3 * picture);
    for (const char* key : {"a", "b", "c"}) ASSERT_NE(textures()->addImageFromData(png(100, 100), key), nullptr);
    EXPECT_EQ(textures()->getImageBytesInUse(), 3 * picture);
    // Pixels handed in are the caller's own, not decoded here.
    ASSERT_NE(textures()->addImage(engine::backend::Image(100, 100), "made"), nullptr);
    EXPECT_EQ(textures()->getImageBytesInUse(), 3 * picture);

    testing::internal::CaptureStderr();
    EXPECT_EQ(textures()->addImageFromData(png(100, 100), "d"), nullptr);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log), 1) << log;
    // 40000 bytes are about 0.04 MiB, which one decimal shows as 0.0.
    EXPECT_NE(log.find("\"d\" is not decoded: its 0.0 MiB would take the pictures past their budget"),
              std::string::npos)
        << log;

    // A texture someone still holds keeps its share until it goes.
    engine::Texture2D* held = textures()->getTextureForKey("a");
    held->retain();
    // Takes away the cache's own hold; the retain above keeps the texture alive, and with it the
    // 40000 bytes it counts for.
    textures()->removeTextureForKey("a");
    EXPECT_EQ(textures()->getImageBytesInUse(), 3 * picture);
    held->release();
    EXPECT_EQ(textures()->getImageBytesInUse(), 2 * picture);
    // The same key was refused before. It succeeds now that a share is free, so a refusal for the
    // budget is not remembered against the key.
    EXPECT_NE(textures()->addImageFromData(png(100, 100), "d"), nullptr);
    textures()->removeAllTextures();
    EXPECT_EQ(textures()->getImageBytesInUse(), 0u);
}
