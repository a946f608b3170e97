/*
 * Turns a recipe text file into ImageRecipe values and converts their arguments on request.
 * readRecipes walks the file in order and hands each content line to parseLine, which splits and
 * checks it; the first bad line ends the whole read with an exception. Arguments stay as text
 * until a caller asks for a number or colour, so text that cannot be converted yields that
 * caller's fallback rather than an error.
 */
#include "Recipe.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace contentgen {

std::string Params::str(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

double Params::num(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try {
        return std::stod(it->second);
    } catch (const std::exception&) {
        return fallback;
    }
}

Rgba Params::colour(const std::string& key, Rgba fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.size() != 6) return fallback;
    try {
        return Rgba::hex(static_cast<uint32_t>(std::stoul(it->second, nullptr, 16)));
    } catch (const std::exception&) {
        return fallback;
    }
}

namespace {

// Inner spaces survive, so "return arrow.png" stays one name. Stripping \r lets files with CRLF
// line ends parse the same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, '|')) fields.push_back(trim(field));
    return fields;
}

ImageRecipe parseLine(const std::string& text, int lineNo, const std::string& path) {
    auto fail = [&](const std::string& why) {
        throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + why);
    };
    auto fields = splitFields(text);
    // getline yields no field after a final '|', so "a | - | - | 8x8 |" counts as four and is
    // rejected here, as is a '|' inside an argument, which makes six.
    if (fields.size() != 5) fail("expected 5 fields separated by '|'");
    ImageRecipe r;
    r.name = fields[0];
    r.folder = fields[1] == "-" ? "" : fields[1];
    r.atlas = fields[2] == "-" ? "" : fields[2];
    if (sscanf(fields[3].c_str(), "%dx%d", &r.width, &r.height) != 2 || r.width <= 0 || r.height <= 0 ||
        r.width > 4096 || r.height > 4096)
        fail("bad size '" + fields[3] + "'");
    std::stringstream rest(fields[4]);
    rest >> r.painter;
    std::string kv;
    while (rest >> kv) {
        // Splitting at the first '=' turns "a=b=c" into key "a" and value "b=c". A repeated key
        // keeps its last value.
        auto eq = kv.find('=');
        if (eq == std::string::npos) fail("argument without '=': " + kv);
        r.params.set(kv.substr(0, eq), kv.substr(eq + 1));
    }
    if (r.name.empty() || r.painter.empty()) fail("missing name or painter");
    r.source = text;
    r.line = lineNo;
    return r;
}

}  // namespace

std::vector<ImageRecipe> readRecipes(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read recipes " + path);
    std::vector<ImageRecipe> recipes;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        // Counted before the skip below, so blank and comment lines still advance the number shown
        // in errors.
        ++lineNo;
        std::string t = trim(text);
        if (t.empty() || t[0] == '#') continue;
        recipes.push_back(parseLine(t, lineNo, path));
    }
    return recipes;
}

}  // namespace contentgen
