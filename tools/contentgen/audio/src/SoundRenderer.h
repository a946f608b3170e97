#pragma once

#include <cstdint>
#include <vector>

#include "SoundRecipe.h"

namespace contentgen {

// Mixes a recipe's notes into mono 16-bit samples, normalised to the recipe's peak so nothing
// clips. A looping sound wraps the tails of its last notes round to its start; a sound that
// plays once is cut at its length with a short fade so it ends without a click.
class SoundRenderer {
public:
    static std::vector<int16_t> render(const SoundRecipe& recipe);
};

}  // namespace contentgen
