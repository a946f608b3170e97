#pragma once

#include <string>

namespace tavrel {

// The run's resource figures as the `--stats` file holds them: texture memory (now, at its
// peak, the budget), pictures made and the decoded-picture cache's hits and misses.
class RunStats {
public:
    // The figures as JSON text (keys sorted, as the dump writes them).
    static std::string collect();
    // False (and a message with the path and the reason) when the file could not be written.
    static bool write(const std::string& file);
};

}  // namespace tavrel
