#pragma once

#include "Canvas.h"
#include "Recipe.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

struct GeneratorOptions {
    std::string recipesFile;
    std::string answerListFile;
    std::string outputDir;
    unsigned jobs = 0;  // 0: one per core
};

// Draws every recipe into the output tree: loose PNG files in their folders, and every
// picture that names an atlas also packed into that atlas (so either lookup finds it).
class Generator {
public:
    explicit Generator(GeneratorOptions options);

    // All recipes, the answer pictures included; throws on a bad recipe or answer list.
    std::vector<ImageRecipe> loadRecipes() const;
    // Returns the number of pictures drawn (0 when everything was up to date).
    int run();

    static std::unique_ptr<Canvas> render(const ImageRecipe& recipe);

private:
    void checkRecipes(const std::vector<ImageRecipe>& recipes) const;
    void writeAtlas(const std::string& atlas, const std::vector<const ImageRecipe*>& members,
                    const std::vector<std::unique_ptr<Canvas>>& canvases, const std::vector<ImageRecipe>& all) const;
    std::string outPath(const std::string& relative) const;

    GeneratorOptions options_;
};

// Runs fn(i) for i in [0, count) on up to jobs threads.
void parallelFor(size_t count, unsigned jobs, const std::function<void(size_t)>& fn);

// Writes bytes to path (creating folders) unless the file already holds exactly them.
void writeIfChanged(const std::string& path, const std::string& bytes);

}  // namespace contentgen
