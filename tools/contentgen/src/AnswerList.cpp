/*
 * Loads the two answer lists from a property list and derives the hint pictures from them. Reading
 * runs in a fixed order: parse the XML, pull out both arrays, then validate, so a list returned by
 * read holds only values in range. The picture recipes carry the same numbers as text, which keeps
 * a hint in step with its answer.
 */
#include "AnswerList.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace contentgen {

namespace {

// A property list dictionary stores each key and its value as neighbouring siblings, so the search
// walks the keys and takes the node right after the match. The path serves only the error
// messages.
std::vector<std::vector<int>> readArrayOfIntArrays(const pugi::xml_node& dict, const std::string& key,
                                                   const std::string& path) {
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        if (k.text().as_string() != key) continue;
        pugi::xml_node array = k.next_sibling();
        if (std::string(array.name()) != "array") throw std::runtime_error(path + ": " + key + " is not an array");
        std::vector<std::vector<int>> out;
        for (pugi::xml_node inner : array.children("array")) {
            std::vector<int> values;
            for (pugi::xml_node v : inner.children("integer")) values.push_back(v.text().as_int());
            out.push_back(values);
        }
        return out;
    }
    throw std::runtime_error(path + ": key " + key + " missing");
}

// Throws at the first problem found. Element numbers in the messages count from 0.
void validate(const AnswerList& list, const std::string& path) {
    if (list.buttonSequences.empty()) throw std::runtime_error(path + ": Mystery1 is empty");
    if (list.squareSets.empty()) throw std::runtime_error(path + ": Mystery2 is empty");
    for (size_t i = 0; i < list.buttonSequences.size(); ++i) {
        const auto& seq = list.buttonSequences[i];
        if (seq.empty())
            throw std::runtime_error(path + ": Mystery1 element " + std::to_string(i) +
                                     " is empty and could never be entered");
        // Only the range is checked here: order and repeats are part of a button sequence, so
        // 2,0,2 is valid, unlike in the square sets below.
        for (int v : seq)
            if (v < 0 || v > 2)
                throw std::runtime_error(path + ": Mystery1 element " + std::to_string(i) + " holds " +
                                         std::to_string(v) + " (buttons are 0 to 2)");
    }
    for (size_t i = 0; i < list.squareSets.size(); ++i) {
        const auto& set = list.squareSets[i];
        if (set.empty()) throw std::runtime_error(path + ": Mystery2 element " + std::to_string(i) + " is empty");
        // For 1,4,4 the check fails at j = 2, since 4 <= 4, while 0,4,8 passes.
        for (size_t j = 0; j < set.size(); ++j) {
            if (set[j] < 0 || set[j] > 8)
                throw std::runtime_error(path + ": Mystery2 element " + std::to_string(i) + " holds " +
                                         std::to_string(set[j]) + " (squares are 0 to 8)");
            // The player's choice is sorted before the comparison, so an unsorted or repeated
            // square could never match.
            if (j > 0 && set[j] <= set[j - 1])
                throw std::runtime_error(path + ": Mystery2 element " + std::to_string(i) +
                                         " is not strictly ascending");
        }
    }
}

// Gives 0,4,8 for three values and an empty string for none. No comma comes before the first
// value.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

ImageRecipe pictureRecipe(const std::string& name, const std::string& folder, int w, int h, const std::string& painter,
                          const std::vector<int>& values) {
    ImageRecipe r;
    r.name = name;
    r.folder = folder;
    r.width = w;
    r.height = h;
    r.painter = painter;
    r.params.set("values", joined(values));
    r.source = name + " | " + folder + " | - | " + std::to_string(w) + "x" + std::to_string(h) + " | " + painter +
               " values=" + joined(values);
    return r;
}

}  // namespace

AnswerList AnswerList::read(const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_parse_result ok = doc.load_file(path.c_str());
    // Covers a file that cannot be opened as well as XML that does not parse.
    if (!ok) throw std::runtime_error(path + ": " + ok.description());
    // pugixml returns a null node for a missing child and allows further lookups on it, so one
    // check covers a missing plist and a missing dict.
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) throw std::runtime_error(path + ": no top-level dictionary");
    AnswerList list;
    list.buttonSequences = readArrayOfIntArrays(dict, "Mystery1", path);
    list.squareSets = readArrayOfIntArrays(dict, "Mystery2", path);
    validate(list, path);
    return list;
}

// The two name series count differently: the first sequence becomes hint1, the first square set
// map_0. Names depend on position, so inserting an element renames all the pictures after it.
std::vector<ImageRecipe> AnswerList::pictureRecipes() const {
    std::vector<ImageRecipe> out;
    for (size_t i = 0; i < buttonSequences.size(); ++i)
        out.push_back(pictureRecipe("closeup2_laputa_hint" + std::to_string(i + 1) + "@2x.png", "ui_escape/event1", 240,
                                    200, "laputa_hint", buttonSequences[i]));
    for (size_t i = 0; i < squareSets.size(); ++i)
        out.push_back(pictureRecipe("closeup1_map_" + std::to_string(i) + "@2x.png", "ui_escape/event2", 150, 150,
                                    "aircraft_map", squareSets[i]));
    return out;
}

}  // namespace contentgen
