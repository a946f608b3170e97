#include "Launcher.h"

#include <csignal>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Pictures and textures are large blocks, made and freed screen after screen by the engine
// thread and the decoding threads. glibc raises its mapping threshold whenever such a block
// is freed, so later ones come from the heaps (one per decoding thread), where freed space
// stays with the process: a whole clear in the window then held about 90 MB of freed
// pictures beside 140 MB in use. A fixed threshold gives every large block its own mapping,
// handed back to the system the moment it is freed.
void returnFreedPicturesToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    returnFreedPicturesToTheSystem();
    // Past a file-size limit a write should fail and be handled (the record is kept and
    // written later), not end the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tavrel::Launcher().run(arguments);
}
