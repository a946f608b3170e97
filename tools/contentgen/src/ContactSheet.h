#pragma once

#include "Recipe.h"

#include <string>
#include <vector>

namespace contentgen {

// Review pages: every picture scaled into a labelled cell on a checkerboard, so that
// transparency and proportions can be judged at a glance.
class ContactSheet {
public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 6;
    static constexpr int kCell = 150;
    static constexpr int kLabel = 26;

    // Writes contact-sheet-1.png, -2.png ... into dir; returns the number of pages.
    static int write(const std::vector<ImageRecipe>& recipes, const std::string& dir,
                     unsigned jobs);
};

}  // namespace contentgen
