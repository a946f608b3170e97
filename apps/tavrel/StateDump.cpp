/*
 * Collects named callbacks and turns their results into one JSON object. The callbacks run afresh
 * on each build, so whatever they capture must still be alive then.
 */
#include "StateDump.h"

#include "JsonText.h"
#include "OutputFile.h"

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
    OutputFile out(path);
    // A failed close counts as a failed dump too.
    if (out.write(text()) && out.close()) return true;
    out.report("the dump");
    return false;
}

}  // namespace tavrel
