#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace tavrel {

// A file the program writes for whoever runs it (a dump, a log, a recording, a picture):
// opened without waiting and accepted only as a regular file, so a FIFO, a device or a
// symlink to one can neither hang the run nor swallow what it writes. Its folder is made
// first. Every failure keeps the system's reason; after the first, nothing more is written,
// so a full disk gives one message, not one per line.
class OutputFile {
public:
    // Opens (creating, or emptying) the file; ok() tells whether that worked.
    explicit OutputFile(std::string path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    bool ok() const { return reason_.empty(); }
    const std::string& path() const { return path_; }
    // Why the file could not be opened or written (the system's words); empty while ok.
    const std::string& reason() const { return reason_; }
    // "PATH: REASON", the one line a failure is reported with.
    std::string failure() const { return path_ + ": " + reason_; }
    // Writes "cannot write WHAT PATH: REASON" as one line to stderr.
    void report(const std::string& what) const;

    // All of `bytes`, or false: a short write (a full disk, a file-size limit) is a failure,
    // and what it managed is cut off again, so the file ends where the last whole write did.
    bool write(std::string_view bytes);
    // Closes the file; false when it or anything before failed.
    bool close();

    // Why `path` cannot be an output, checked before a run begins (its folder cannot be
    // made, it is a folder or not a regular file, it cannot be opened for writing), or
    // empty. Nothing is left behind: a file made to try is removed again.
    static std::string problemWithFile(const std::string& path);
    // The same for a folder that files are written into, which is made when missing.
    static std::string problemWithFolder(const std::string& path);

private:
    void fail(int error);

    std::string path_;
    std::string reason_;
    int fd_ = -1;
    off_t size_ = 0;  // what the whole writes so far hold
};

}  // namespace tavrel
