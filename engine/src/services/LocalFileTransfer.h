#pragma once

#include "engine/services/HttpResponse.h"

#include <cstddef>
#include <string>

namespace engine {

// Answers file:// URLs without the HTTP library: the file's bytes as the body and 200 when
// it was read. Only regular files on this machine are read (a FIFO would block past any
// time-out, a directory would read as an empty document, a device may never end), and no
// more than the client's body limit.
class LocalFileTransfer {
public:
    static bool handles(const std::string& url);
    static void perform(const std::string& url, size_t maxBodyBytes, HttpResponse& response);

private:
    // The file a file URL names ("" with the reason in `problem` when it names none).
    static std::string pathOf(const std::string& url, std::string& problem);
};

}  // namespace engine
