/*
 * Turns the manifest text into search paths, atlases and entries, each kept in file order. Blank
 * lines and lines starting with # are skipped, and the first malformed line ends the reading with
 * an exception, so a caller never gets a partial manifest.
 */
#include "Manifest.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace contentcheck {

namespace {

// Stripping \r as well lets files with Windows line endings parse the same way.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

const std::set<std::string> kKinds = {"file", "frame", "both", "music", "effect", "font", "particle", "data"};

}  // namespace

Manifest Manifest::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read manifest " + path);
    Manifest m;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        text = trim(text);
        if (text.empty() || text[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream ss(text);
        std::string f;
        while (std::getline(ss, f, '|')) fields.push_back(trim(f));
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + why);
        };
        // The count is tested before fields[1] is touched, and fail throws, so the code below can
        // rely on two fields. "frame | a.png" passes with an empty atlas.
        if (fields.size() < 2 || fields.size() > 3 || fields[1].empty()) fail("expected 'kind | name [| atlas]'");
        const std::string& kind = fields[0];
        if (kind == "searchpath")
            m.searchPaths.push_back(fields[1]);
        else if (kind == "atlas")
            m.atlases.push_back(fields[1]);
        else if (kKinds.count(kind))
            m.entries.push_back({kind, fields[1], fields.size() == 3 ? fields[2] : "", lineNo});
        else
            fail("unknown kind '" + kind + "'");
    }
    return m;
}

}  // namespace contentcheck
