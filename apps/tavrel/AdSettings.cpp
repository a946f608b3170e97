#include "AdSettings.h"

#include "engine/services/JsonLimits.h"

#include <picojson.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace tavrel {

namespace {

// A string value of the key; false when the key is there with another type.
bool readString(const picojson::object& object, const char* key, std::string& into) {
    const auto found = object.find(key);
    if (found == object.end()) return true;
    if (!found->second.is<std::string>()) return false;
    into = found->second.get<std::string>();
    return true;
}

// The file's text, or why it cannot be had. Opened without waiting (a FIFO has no writer)
// and judged by what was opened, so a file swapped for a FIFO or a device after a look at
// its name changes nothing; never more than the cap is read, however far the file goes on.
std::string readSmallRegularFile(const std::filesystem::path& file, std::string& text) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot be read: " + std::string(std::strerror(errno));
    struct stat info {};
    std::string problem;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
    } else if (static_cast<uintmax_t>(info.st_size) > AdSettings::kMaxFileBytes) {
        problem = "is larger than " + std::to_string(AdSettings::kMaxFileBytes) + " bytes";
    } else {
        text.resize(AdSettings::kMaxFileBytes + 1);
        size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n == 0) break;
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                problem = "cannot be read: " + std::string(std::strerror(errno));
                break;
            }
            got += size_t(n);
        }
        text.resize(got);
        if (problem.empty() && text.size() > AdSettings::kMaxFileBytes)
            problem = "grew past " + std::to_string(AdSettings::kMaxFileBytes) + " bytes";
    }
    ::close(fd);
    return problem;
}

}  // namespace

AdSettings::Result AdSettings::load(const std::filesystem::path& file) {
    Result result;
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) return result;
    std::string text;
    if (const std::string problem = readSmallRegularFile(file, text); !problem.empty()) {
        result.error = file.string() + " " + problem;
        return result;
    }
    return fromText(text, file.string());
}

AdSettings::Result AdSettings::fromText(const std::string& text, const std::string& name) {
    Result result;
    if (const std::string problem = engine::JsonLimits::problemWith(text); !problem.empty()) {
        result.error = name + " is refused: " + problem;
        return result;
    }
    picojson::value document;
    bool parsed = false;
    try {
        parsed = picojson::parse(document, text).empty();
    } catch (const std::exception&) {
        // the reader throws on a number past the range of a double (1e999)
    }
    if (!parsed || !document.is<picojson::object>()) {
        result.error = name + " is not a JSON object";
        return result;
    }
    const auto& object = document.get<picojson::object>();
    AdUtils::Identifiers ids;
    const std::pair<const char*, std::string*> fields[] = {
        {"imobile_publisher_id", &ids.imobilePublisherId},
        {"imobile_media_id", &ids.imobileMediaId},
        {"imobile_spot_id", &ids.imobileSpotId},
        {"nend_api_key", &ids.nendApiKey},
        {"nend_spot_id", &ids.nendSpotId},
    };
    for (const auto& [key, into] : fields) {
        if (!readString(object, key, *into)) {
            result.error = name + ": \"" + key + "\" is not a string";
            return result;
        }
    }
    std::string badField;
    if (!AdUtils::isWellFormed(ids, badField)) {
        result.error = name + ": \"" + badField + "\" does not have the form of its network's identifier";
        return result;
    }
    result.identifiers = ids;
    return result;
}

}  // namespace tavrel
