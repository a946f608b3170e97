/*
 * Gathers the dump by calling stored section functions. add only stores the function; each build
 * calls them all anew, so the text shows the state of that moment, and whatever a function refers
 * to must still be alive then.
 */
#include "StateDump.h"

#include "JsonText.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace tavrel {

void StateDump::add(const std::string& key, Section section) { sections_[key] = std::move(section); }

picojson::value StateDump::build() const {
    picojson::object object;
    for (const auto& [key, section] : sections_) {
        object[key] = section();
    }
    return picojson::value(std::move(object));
}

std::string StateDump::text() const { return toJsonText(build()); }

bool StateDump::write(const std::string& path) const {
    const std::filesystem::path file(path);
    // A failure to create the folder needs no handling here: the file then fails to open, and the
    // check below reports it.
    std::error_code ignored;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ignored);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text();
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the stream's state.
    out.close();
    if (!out) {
        std::cerr << "tavrel: cannot write the dump " << path << "\n";
        return false;
    }
    return true;
}

}  // namespace tavrel
