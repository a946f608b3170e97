#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace contentgen {

// Review pages: every picture scaled into a labelled cell on a checkerboard, so that
// transparency and proportions can be judged at a glance.
class ContactSheet {
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 8;
    static constexpr int kCell = 110;
    static constexpr int kLabel = 22;

    // Writes contact-sheet-1.png, -2.png ... into dir; returns the number of pages.
    static int write(const std::vector<ImageRecipe>& recipes, const std::string& dir, unsigned jobs);
};

}  // namespace contentgen
