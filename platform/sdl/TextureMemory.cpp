#include "TextureMemory.h"

#include <SDL.h>

#include <sys/mman.h>

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// SDL asks for a surface's pixels plus its alignment and a pointer's room; a request up to
// this much above the pixels is the surface.
constexpr std::size_t kSlack = 4096;

struct Allocator {
    SDL_malloc_func malloc = nullptr;
    SDL_calloc_func calloc = nullptr;
    SDL_realloc_func realloc = nullptr;
    SDL_free_func free = nullptr;
};

Allocator underlying;

// Blocks are mapped on their own, so that freeing one gives its pages back at once, as
// freeing a large block from malloc does; a block from malloc's own heaps would keep them.
// SDL may free a surface while statics are torn down at exit: the table outlives them.
struct Blocks {
    std::mutex mutex;
    std::unordered_map<void*, std::size_t> sizes;
};
Blocks& blocks() {
    static Blocks* table = new Blocks;
    return *table;
}
std::atomic<std::size_t> aliveCount{0};

void* mapBlock(std::size_t size) {
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    const std::lock_guard<std::mutex> lock(blocks().mutex);
    blocks().sizes.emplace(block, size);
    ++aliveCount;
    return block;
}

bool unmapIfBlock(void* block) {
    if (!block || aliveCount.load() == 0) return false;
    std::size_t size = 0;
    {
        const std::lock_guard<std::mutex> lock(blocks().mutex);
        const auto found = blocks().sizes.find(block);
        if (found == blocks().sizes.end()) return false;
        size = found->second;
        blocks().sizes.erase(found);
        --aliveCount;
    }
    munmap(block, size);
    return true;
}

// The block the thread offers and the pixel size it was made for.
thread_local void* offeredBlock = nullptr;
thread_local std::size_t offeredPixelBytes = 0;

void* takeOrAllocate(std::size_t size) {
    if (offeredBlock && size >= offeredPixelBytes && size <= offeredPixelBytes + kSlack)
        return std::exchange(offeredBlock, nullptr);
    return underlying.malloc(size);
}
void* allocateZeroed(std::size_t count, std::size_t size) { return underlying.calloc(count, size); }
// SDL never grows a surface's pixels; any other block is the underlying allocator's.
void* reallocate(void* block, std::size_t size) { return underlying.realloc(block, size); }
void releaseBlock(void* block) {
    if (!unmapIfBlock(block)) underlying.free(block);
}

}  // namespace

// Our functions go in front of whatever SDL allocates with, which they call: blocks made
// before and after they were installed are freed alike.
void TextureMemory::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        SDL_GetMemoryFunctions(&underlying.malloc, &underlying.calloc, &underlying.realloc, &underlying.free);
        SDL_SetMemoryFunctions(takeOrAllocate, allocateZeroed, reallocate, releaseBlock);
    });
}

std::size_t TextureMemory::blocksAlive() { return aliveCount.load(); }

TextureMemory TextureMemory::prepare(std::size_t pixelBytes) {
    install();
    TextureMemory memory;
    memory._block = mapBlock(pixelBytes + kSlack);
    memory._pixelBytes = memory._block ? pixelBytes : 0;
    return memory;
}

TextureMemory::TextureMemory(TextureMemory&& other) noexcept
    : _block(std::exchange(other._block, nullptr)), _pixelBytes(other._pixelBytes) {}

TextureMemory& TextureMemory::operator=(TextureMemory&& other) noexcept {
    if (this != &other) {
        release();
        _block = std::exchange(other._block, nullptr);
        _pixelBytes = other._pixelBytes;
    }
    return *this;
}

TextureMemory::~TextureMemory() { release(); }

void TextureMemory::release() { unmapIfBlock(std::exchange(_block, nullptr)); }

TextureMemory::Offer::Offer(TextureMemory& memory) {
    offeredBlock = std::exchange(memory._block, nullptr);
    offeredPixelBytes = memory._pixelBytes;
}

TextureMemory::Offer::~Offer() {
    unmapIfBlock(std::exchange(offeredBlock, nullptr));
    offeredPixelBytes = 0;
}

}  // namespace platform
