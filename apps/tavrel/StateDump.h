#pragma once

#include <picojson.h>

#include <functional>
#include <map>
#include <string>

namespace tavrel {

// The automation dump: one JSON object whose top-level keys are named sections. The driver
// adds the engine's, the Java side's and the game's sections; a screen that wants its own
// state in the dump adds a section under a new key (existing keys keep their meaning).
class StateDump {
public:
    using Section = std::function<picojson::value()>;

    // Adds a section, or replaces the one of that key.
    void add(const std::string& key, Section section);
    bool has(const std::string& key) const { return sections_.contains(key); }

    picojson::value build() const;
    std::string text() const;
    // Writes the text to `path`, creating its folder; false (and a message with the path
    // and the reason) on failure.
    bool write(const std::string& path) const;

private:
    std::map<std::string, Section> sections_;
};

}  // namespace tavrel
