#pragma once

#include <cstddef>

namespace platform {

// Memory for a software texture's pixels, made ready on a decoding thread.
//
// SDL allocates a software texture's surface itself, on the engine thread, and clears it.
// For a large picture most of that time is the kernel handing out fresh pages one fault at
// a time. A block made here has its pages faulted in already, on the thread that decoded
// the picture; while one is offered, SDL's allocation of the surface takes it, so the
// engine thread only clears memory that is already there. SDL's own allocator stays
// underneath: every block comes from it and goes back to it.
class TextureMemory {
public:
    TextureMemory() = default;
    // Puts the offer in front of SDL's allocator; done once, before anything is offered.
    static void install();
    // Room for `pixelBytes` of surface, its pages faulted in; empty if memory is short.
    static TextureMemory prepare(std::size_t pixelBytes);

    TextureMemory(TextureMemory&& other) noexcept;
    TextureMemory& operator=(TextureMemory&& other) noexcept;
    TextureMemory(const TextureMemory&) = delete;
    TextureMemory& operator=(const TextureMemory&) = delete;
    ~TextureMemory();

    bool empty() const { return _block == nullptr; }
    // Blocks made and not yet freed, offered or in use by a surface.
    static std::size_t blocksAlive();

    // While an Offer lives, the calling thread's next SDL allocation of a surface of this
    // block's size takes the block; a block not taken is freed with the Offer.
    class Offer {
    public:
        explicit Offer(TextureMemory& memory);
        Offer(const Offer&) = delete;
        Offer& operator=(const Offer&) = delete;
        ~Offer();
    };

private:
    void release();

    void* _block = nullptr;
    std::size_t _pixelBytes = 0;
};

}  // namespace platform
