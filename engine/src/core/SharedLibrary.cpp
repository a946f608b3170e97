#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) {
    // Local symbols: nothing else in the process binds to this library by accident.
    _handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!_handle) {
        const char* why = dlerror();
        _error = why ? why : std::string("cannot open ") + soname;
    }
}

void* SharedLibrary::address(const char* name) {
    if (!_handle) return nullptr;
    void* found = dlsym(_handle, name);
    if (!found && _error.empty()) _error = std::string("no ") + name + " in the library";
    return found;
}

}  // namespace engine
