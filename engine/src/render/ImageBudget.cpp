/*
 * Keeps a running count of reserved bytes under one mutex; each successful reserve needs a release
 * of the same amount.
 */
#include "render/ImageBudget.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
double mebibytes(uint64_t bytes) { return double(bytes) / (1024.0 * 1024.0); }
}  // namespace

bool ImageBudget::reserve(uint64_t bytes, const std::string& what) {
    std::lock_guard lock(_mutex);
    // Written as a subtraction because _inUse + bytes could wrap; the first test keeps _total -
    // bytes from wrapping too.
    if (bytes > _total || _inUse > _total - bytes) {
        log("texture: \"%s\" is not decoded: its %.1f MiB would take the pictures past their budget of %.0f MiB "
            "(%.1f MiB in use)",
            what.c_str(), mebibytes(bytes), mebibytes(_total), mebibytes(_inUse));
        return false;
    }
    _inUse += bytes;
    return true;
}

void ImageBudget::release(uint64_t bytes) {
    std::lock_guard lock(_mutex);
    _inUse -= bytes <= _inUse ? bytes : _inUse;
}

// Lowering the total below _inUse frees nothing; reservations fail until enough is released.
void ImageBudget::setTotal(uint64_t total) {
    std::lock_guard lock(_mutex);
    _total = total;
}

uint64_t ImageBudget::total() const {
    std::lock_guard lock(_mutex);
    return _total;
}

uint64_t ImageBudget::inUse() const {
    std::lock_guard lock(_mutex);
    return _inUse;
}

}  // namespace engine
