/*
 * Opens, checks and writes output files through plain descriptors. An empty reason_ is the state
 * everything hangs on: fail() sets it once, and write() does nothing after that. The static checks
 * share the flags and helpers of the constructor, so a path is judged before the run much as it is
 * when opened.
 */
#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace tavrel {

namespace {

// O_NONBLOCK keeps the open of a FIFO without a reader from waiting. O_TRUNC is left out because
// the constructor empties the file only after fstat, and problemWithFile must not empty it at all.
constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t kFileMode = 0644;
constexpr const char* kNotRegular = "not a regular file";

// A FIFO without a reader (or a device without its driver) answers a non-blocking open so.
std::string reasonFor(int error) {
    if (error == ENXIO) return std::string(kNotRegular) + " (" + std::strerror(error) + ")";
    return std::strerror(error);
}

std::string makeFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent, the working folder, so there is nothing to make.
    if (folder.empty()) return {};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return "cannot make the folder " + folder.string() + ": " + error.message();
    if (!std::filesystem::is_directory(folder, error)) return folder.string() + " is not a folder";
    return {};
}

std::string parentProblem(const std::string& path) { return makeFolder(std::filesystem::path(path).parent_path()); }

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (reason_ = parentProblem(path_); !reason_.empty()) return;
    fd_ = ::open(path_.c_str(), kOpenFlags | O_CREAT, kFileMode);
    if (fd_ < 0) {
        reason_ = reasonFor(errno);
        return;
    }
    // Judged by what was opened, so a name swapped for a FIFO after any look at it changes
    // nothing; emptied only once it is known to be a file.
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        fail(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason_ = kNotRegular;
    } else if (::ftruncate(fd_, 0) != 0) {
        fail(errno);
    }
    // From here on an object that is not ok holds no descriptor.
    if (!ok()) {
        ::close(fd_);
        fd_ = -1;
    }
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

void OutputFile::fail(int error) {
    if (reason_.empty()) reason_ = reasonFor(error);
}

bool OutputFile::write(std::string_view bytes) {
    const size_t whole = bytes.size();
    while (ok() && !bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so a full disk is given as the reason.
            fail(written < 0 ? errno : ENOSPC);
            // Half a line or half a document would read as a whole one that says less.
            if (::ftruncate(fd_, size_) != 0) fail(errno);  // the first reason stays
            return false;
        }
        bytes.remove_prefix(size_t(written));
    }
    // Grows only by whole writes, which makes it the length to cut back to after a failed one.
    if (ok()) size_ += off_t(whole);
    return ok();
}

void OutputFile::report(const std::string& what) const {
    std::cerr << "tavrel: cannot write " + what + " " + failure() + "\n";
}

bool OutputFile::close() {
    if (fd_ >= 0) {
        // close can be the first to report a failed write. fd_ is cleared either way, so the
        // destructor does not close it again.
        if (::close(fd_) != 0) fail(errno);
        fd_ = -1;
    }
    return ok();
}

std::string OutputFile::problemWithFile(const std::string& path) {
    if (std::string problem = parentProblem(path); !problem.empty()) return problem;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "is a folder";
        if (!S_ISREG(info.st_mode)) return kNotRegular;
        const int fd = ::open(path.c_str(), kOpenFlags);
        if (fd < 0) return reasonFor(errno);
        ::close(fd);
        return {};
    }
    if (errno != ENOENT) return reasonFor(errno);
    // O_EXCL makes sure that the file removed below is the one made here.
    const int fd = ::open(path.c_str(), kOpenFlags | O_CREAT | O_EXCL, kFileMode);
    if (fd < 0) return reasonFor(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return {};
}

std::string OutputFile::problemWithFolder(const std::string& path) {
    if (std::string problem = makeFolder(path); !problem.empty()) return problem;
    std::string probe = (std::filesystem::path(path) / ".tavrel-XXXXXX").string();
    // mkstemp replaces the X's in place with a name not yet taken, so no existing file is touched.
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) return reasonFor(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace tavrel
