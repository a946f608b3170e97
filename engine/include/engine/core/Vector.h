/*
 * Keeps a std::vector of pointers in step with their reference counts: each stored slot,
 * duplicates included, accounts for one retain, given back when the slot is emptied. Adding
 * methods drop null, so the removal paths can call release() without checking. Removal takes the
 * pointer out of the storage before releasing it, since release() may delete the object and run
 * its destructor.
 */
#pragma once
// A vector of Ref pointers that retains its elements for as long as it holds them.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

template <typename T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& o) : _data(o._data) { retainAll(); }
    // The references move with the pointers, so no count changes; the source must end up empty or
    // its destructor would release them again.
    Vector(Vector&& o) noexcept : _data(std::move(o._data)) { o._data.clear(); }
    ~Vector() { clear(); }
    Vector& operator=(const Vector& o) {
        if (this != &o) {
            // The copy retains the new elements before the old ones are released, so an object
            // held by both vectors never drops to zero in between.
            Vector copy(o);
            swap(copy);
        }
        return *this;
    }
    Vector& operator=(Vector&& o) noexcept {
        if (this != &o) {
            clear();
            _data.swap(o._data);
        }
        return *this;
    }
    void swap(Vector& o) noexcept { _data.swap(o._data); }

    void pushBack(T item) {
        if (item) {
            item->retain();
            _data.push_back(item);
        }
    }
    void pushBack(const Vector& o) {
        for (T item : o._data) pushBack(item);
    }
    // A null item leaves the vector unchanged; otherwise index may be at most size(), which
    // appends.
    void insert(std::size_t index, T item) {
        if (!item) return;
        item->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    void popBack() {
        if (!_data.empty()) {
            T last = _data.back();
            _data.pop_back();
            last->release();
        }
    }
    // Removes the first occurrence (or every one when removeAll is set).
    void eraseObject(T item, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == item) {
                T found = *it;
                // erase() returns the next slot, so neighbouring duplicates are not skipped:
                // removing every a from [a, a, b] leaves [b].
                it = _data.erase(it);
                found->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    iterator erase(std::size_t index) {
        T item = _data[index];
        auto it = _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
        return it;
    }
    void replace(std::size_t index, T item) {
        if (!item) return;
        // Retaining first keeps the object alive when the slot already holds this same item.
        item->retain();
        _data[index]->release();
        _data[index] = item;
    }
    void clear() {
        std::vector<T> old;
        // Emptied before the releases, so a destructor that looks at this vector finds it empty.
        old.swap(_data);
        for (T item : old) item->release();
    }

    // Throws std::out_of_range on a bad index, unlike erase() and replace(). The pointer comes
    // back without an extra retain.
    T at(std::size_t index) const { return _data.at(index); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    bool contains(T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    long getIndex(T item) const {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }
    void reserve(std::size_t n) { _data.reserve(n); }

    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    // Reordering through these iterators is fine, but assigning a different pointer bypasses the
    // counts; replace() keeps them right.
    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const std::vector<T>& data() const { return _data; }

private:
    void retainAll() {
        for (T item : _data) item->retain();
    }

    std::vector<T> _data;
};

}  // namespace engine
