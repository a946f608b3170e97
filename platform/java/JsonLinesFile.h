#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace java {

// A file that lines of JSON are appended to, each whole or not at all: a line cut short by
// a full disk is taken back out, so every line on file stays a document of its own. A
// failed write is reported once, with the system's reason; each later line tries the file
// again, and the first one that gets through says how many lines were lost meanwhile.
class JsonLinesFile {
public:
    // Opens the file for appending (making its folder); says so once when it cannot, and
    // then writes nothing.
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends `line` and a line break.
    void append(const std::string& line);

private:
    // The system's reason when the text could not be written whole; empty when it was.
    std::string writeWhole(const std::string& text);

    std::filesystem::path path_;
    int fd_ = -1;
    size_t lost_ = 0;
    // A cut line could not be taken back, so the next line starts on a fresh one.
    bool lineCut_ = false;
};

}  // namespace java
