#pragma once
// The pooled containers the scheduler and the action manager keep their entries in:
// std::pmr's where the standard library has them. A library without <memory_resource>
// (emscripten's) gets the same names on the plain allocator: the same behaviour, only
// without the pool's reuse of blocks.

#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#if __has_include(<memory_resource>)
#include <memory_resource>

namespace engine::pool {
using Resource = std::pmr::unsynchronized_pool_resource;
template <typename T>
using Vector = std::pmr::vector<T>;
template <typename T>
using List = std::pmr::list<T>;
template <typename K, typename V>
using Map = std::pmr::map<K, V>;
template <typename K, typename V>
using UnorderedMap = std::pmr::unordered_map<K, V>;
template <typename T>
using UnorderedSet = std::pmr::unordered_set<T>;
}  // namespace engine::pool

#else

namespace engine::pool {
// Stands where the pool would: containers are made from its address and ignore it.
class Resource {};

template <typename T>
struct Allocator : std::allocator<T> {
    using value_type = T;
    Allocator() noexcept = default;
    Allocator(Resource*) noexcept {}  // NOLINT: made from the pool's address, as a pmr allocator is
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    template <typename U>
    struct rebind {
        using other = Allocator<U>;
    };
};

template <typename T>
using Vector = std::vector<T, Allocator<T>>;
template <typename T>
using List = std::list<T, Allocator<T>>;
template <typename K, typename V>
using Map = std::map<K, V, std::less<K>, Allocator<std::pair<const K, V>>>;
template <typename K, typename V>
using UnorderedMap = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, Allocator<std::pair<const K, V>>>;
template <typename T>
using UnorderedSet = std::unordered_set<T, std::hash<T>, std::equal_to<T>, Allocator<T>>;
}  // namespace engine::pool

#endif
