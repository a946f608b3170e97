#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace contentgen {

// The puzzle answers: button sequences of the photo frame (values 0 bottom, 1 left, 2 top)
// and square sets of the aircraft map (squares 0..8, row by row from the top-left).
struct AnswerList {
    std::vector<std::vector<int>> buttonSequences;  // "Mystery1"
    std::vector<std::vector<int>> squareSets;       // "Mystery2"

    // Reads and validates the property list; throws std::runtime_error saying what is wrong,
    // since a bad answer would make a puzzle unsolvable or its hint lie.
    static AnswerList read(const std::string& path);

    // One picture per element, drawn from the same numbers so hint and answer agree:
    // "closeup2_laputa_hint<i+1>@2x.png" and "closeup1_map_<i>@2x.png".
    std::vector<ImageRecipe> pictureRecipes() const;
};

}  // namespace contentgen
