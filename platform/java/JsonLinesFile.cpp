/*
 * Appends lines through a raw descriptor so that a partial write can be noticed and rolled back.
 * The constructor opens the file, append adds the line breaks and counts losses, and writeWhole
 * does the writing and keeps the cut-line flag.
 */
#include "JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace java {

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {
    std::error_code ignored;
    // A failure here is ignored because the open below then fails too and reports the reason.
    std::filesystem::create_directories(path_.parent_path(), ignored);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        std::cerr << "java: cannot write " << path_.string() << " (" << std::strerror(errno)
                  << "); Java-side calls are kept in memory only\n";
    }
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void JsonLinesFile::append(const std::string& line) {
    if (fd_ < 0) {
        return;
    }
    const std::string reason = writeWhole((lineCut_ ? "\n" : "") + line + "\n");
    if (!reason.empty()) {
        // Only the first loss in a row prints, but each one counts: after three failures, the next
        // success reports 3.
        if (lost_++ == 0) {
            std::cerr << "java: cannot write " << path_.string() << " (" << reason
                      << "); the calls are kept in memory and each next one tries the file again\n";
        }
        return;
    }
    if (lost_ > 0) {
        std::cerr << "java: " << path_.string() << " can be written again; " << lost_
                  << (lost_ == 1 ? " call was" : " calls were") << " not recorded in it\n";
        lost_ = 0;
    }
}

std::string JsonLinesFile::writeWhole(const std::string& text) {
    // The old end of file is the length to cut back to if only part of the text gets written.
    const off_t start = ::lseek(fd_, 0, SEEK_END);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd_, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            const std::string reason = count < 0 ? std::strerror(errno) : "nothing was written";
            if (written > 0) {
                // Once set, the flag stays until a whole write succeeds, as the fragment is still
                // on file.
                lineCut_ = lineCut_ || start < 0 || ::ftruncate(fd_, start) != 0;
            }
            return reason;
        }
        written += static_cast<size_t>(count);
    }
    lineCut_ = false;
    return "";
}

}  // namespace java
