#pragma once

#include <string>

namespace engine {

// A system library opened when first needed rather than linked: a feature that a run may
// never use (network transfers, the sound device) then costs nothing at start-up. The
// library stays loaded for the rest of the process.
class SharedLibrary {
public:
    // Opens the library by its soname; on failure `isOpen()` is false and `error()` says why.
    explicit SharedLibrary(const char* soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool isOpen() const { return _handle != nullptr; }
    const std::string& error() const { return _error; }

    // Finds `name` as a function of type `Function`; remembers the first missing one in `error()`.
    template <typename Function>
    bool find(const char* name, Function& out) {
        out = reinterpret_cast<Function>(address(name));
        return out != nullptr;
    }

private:
    void* address(const char* name);

    void* _handle = nullptr;
    std::string _error;
};

// A table of one library's functions, filled once per process: the table, or why not.
template <typename Table>
struct LoadedTable {
    Table table;
    std::string error;  // empty when the table is complete

    const Table* get(std::string& whyNot) const {
        if (error.empty()) return &table;
        whyNot = error;
        return nullptr;
    }
};

}  // namespace engine
