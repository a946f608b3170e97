/*
 * Lays rendered pictures out in a fixed grid and writes one PNG per full or partly filled page.
 * Pages are drawn in parallel, each on its own canvas and into its own file, so the tasks share
 * only the read-only recipes. Pictures are rendered afresh here and do not come from the
 * generator's output tree.
 */
#include "ContactSheet.h"

#include "Generator.h"

#include <algorithm>
#include <filesystem>

namespace contentgen {

namespace {

void checkerboard(Canvas& page, double x, double y, double size) {
    const int check = 18;
    page.rect(x, y, size, size, Rgba::hex(0xdddddd));
    // Squares in the last row and column are cut to the area: for size 106 the sixth starts at 90
    // and is 16 wide instead of 18.
    for (int cy = 0; cy * check < size; ++cy)
        for (int cx = 0; cx * check < size; ++cx)
            if ((cx + cy) % 2)
                page.rect(x + cx * check, y + cy * check, std::min<double>(check, size - cx * check),
                          std::min<double>(check, size - cy * check), Rgba::hex(0xc4c4c4));
}

void drawCell(Canvas& page, const ImageRecipe& recipe, int column, int row) {
    const double cell = ContactSheet::kCell;
    double x = column * cell, y = row * (cell + ContactSheet::kLabel);
    checkerboard(page, x + 2, y + 2, cell - 4);
    auto picture = Generator::render(recipe);
    // The smaller ratio keeps the proportions. A 204 x 102 picture gets s = 0.5 and is drawn 102 x
    // 51; small pictures are enlarged.
    double s = std::min((cell - 8) / recipe.width, (cell - 8) / recipe.height);
    page.save();
    page.translate(x + (cell - recipe.width * s) / 2, y + (cell - recipe.height * s) / 2);
    page.scale(s, s);
    page.blit(*picture, 0, 0);
    page.restore();
    std::string label = recipe.name;
    if (label.size() > 26) label = label.substr(0, 26);
    double size = page.fitTextSize(label, cell - 4, ContactSheet::kLabel - 8, 12, false);
    page.text(label, x + cell / 2, y + cell + ContactSheet::kLabel / 2.0 - 2, size, Rgba::hex(0x222222), {}, 0, false);
}

}  // namespace

int ContactSheet::write(const std::vector<ImageRecipe>& recipes, const std::string& dir, unsigned jobs) {
    std::filesystem::create_directories(dir);
    const size_t perPage = kColumns * kRows;
    // Rounds up, so 161 recipes at 80 per page give 3 pages, and no recipes give none.
    size_t pages = (recipes.size() + perPage - 1) / perPage;
    parallelFor(pages, jobs, [&](size_t p) {
        Canvas page(kColumns * kCell, kRows * (kCell + kLabel), true);
        page.rect(0, 0, page.width(), page.height(), Rgba::hex(0xffffff));
        for (size_t i = 0; i < perPage && p * perPage + i < recipes.size(); ++i)
            drawCell(page, recipes[p * perPage + i], static_cast<int>(i % kColumns), static_cast<int>(i / kColumns));
        auto png = page.pngBytes();
        writeIfChanged(dir + "/contact-sheet-" + std::to_string(p + 1) + ".png", std::string(png.begin(), png.end()));
    });
    return static_cast<int>(pages);
}

}  // namespace contentgen
