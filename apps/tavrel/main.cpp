#include "Launcher.h"

#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Past a file-size limit a write should fail and be handled (the record is kept and
    // written later), not end the game on the spot.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return tavrel::Launcher().run(arguments);
}
