#pragma once
// How many bytes decoded pictures may take together. Each picture's share is set aside
// before it is decoded (from the size its header declares) and given back when its texture
// goes, so content of many pictures each within the image limits still cannot take the
// machine's memory. Any thread may ask.

#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

class ImageBudget {
public:
    // Every picture of the game decoded at once takes about 330 MiB.
    static constexpr uint64_t DEFAULT_BYTES = 1024ull * 1024 * 1024;

    explicit ImageBudget(uint64_t total = DEFAULT_BYTES) : _total(total) {}

    // False, with one line naming `what`, when the bytes do not fit in what is left.
    bool reserve(uint64_t bytes, const std::string& what);
    void release(uint64_t bytes);
    void setTotal(uint64_t total);
    uint64_t total() const;
    uint64_t inUse() const;

private:
    mutable std::mutex _mutex;
    uint64_t _total;
    uint64_t _inUse = 0;
};

}  // namespace engine
