/*
 * Finds content files by name, reads them whole and turns property lists into values. A name is
 * resolved against the search paths and then the resource root; the path found feeds the readers,
 * whose bytes go to the plist parser. The root, the search paths, the cache of found paths and the
 * lazily built index of the root are shared state under one mutex, so the helpers that touch them
 * expect the caller to hold it. Failures are mostly reported by a log line and an empty result,
 * not by an exception.
 */
#include "engine/services/FileUtils.h"

#include "engine/core/Log.h"
#include "services/ResourceIndex.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Holds the one instance. Emptying the slot destroys it, and the next getInstance() builds a fresh
// one, so pointers handed out earlier must not be kept across destroyInstance().
std::unique_ptr<FileUtils>& instanceSlot() {
    static std::unique_ptr<FileUtils> instance;
    return instance;
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    // With the error_code overload a missing or unreachable path gives false instead of throwing.
    return fs::is_regular_file(fs::path(path), error);
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return (fs::path(folder) / name).string();
}

// Real content nests a handful of levels; the limit keeps a hostile file from exhausting the
// stack of the reader (and of the destructor of the values it made).
constexpr int kMaxPlistDepth = 64;
// Larger files are not content: refused before they are read.
constexpr std::uintmax_t kMaxContentFileBytes = 64u * 1024 * 1024;

// State of one whole parse. depth counts the containers now open; tooDeep, once set, stays set, so
// the root caller learns of a cut made anywhere below.
struct PlistReader {
    int depth = 0;
    bool tooDeep = false;
};

// Declared ahead because nodes and containers parse each other recursively.
Value parsePlistNode(const pugi::xml_node& node, PlistReader& reader);

// An <integer> too wide for an int keeps its magnitude as a real; text that is no number
// reads as 0.
Value parseInteger(const char* text) {
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    // Only text without leading digits ends here: "abc" gives 0, while "12px" still gives 12.
    if (end == text) return Value(0);
    // For example, 2147483647 stays an int and 3000000000 becomes the real 3000000000.0. ERANGE
    // covers numbers too wide even for long long, where strtoll returns only its clamped limit.
    if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return Value(std::strtod(text, nullptr));
    return Value(static_cast<int>(value));
}

ValueMap parsePlistDict(const pugi::xml_node& dict, PlistReader& reader) {
    ValueMap map;
    for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
        // Whitespace, comments and values that no key precedes are passed over.
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "key") continue;
        pugi::xml_node valueNode = child.next_sibling();
        while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
        // A key followed by another key, or by nothing, maps to null, and the second key is left
        // for the next round: keys a and b followed by the integer 1 give a = null, b = 1.
        if (!valueNode || std::string_view(valueNode.name()) == "key") {
            map[child.text().get()] = Value();
            continue;
        }
        // Assignment through the subscript means that the last of several equal keys wins.
        map[child.text().get()] = parsePlistNode(valueNode, reader);
        // Continue from the value, so that the loop's own step moves on to whatever follows the
        // pair.
        child = valueNode;
    }
    return map;
}

ValueVector parsePlistArray(const pugi::xml_node& array, PlistReader& reader) {
    ValueVector vector;
    for (pugi::xml_node child : array.children()) {
        if (child.type() == pugi::node_element) vector.push_back(parsePlistNode(child, reader));
    }
    return vector;
}

Value parseContainer(const pugi::xml_node& node, bool isDict, PlistReader& reader) {
    // The root container enters at depth 0, so 64 nested containers are accepted and the 65th
    // trips the limit. After that each further container returns at once, since the result will be
    // thrown away.
    if (reader.tooDeep || reader.depth >= kMaxPlistDepth) {
        reader.tooDeep = true;
        return Value();
    }
    ++reader.depth;
    Value value = isDict ? Value(parsePlistDict(node, reader)) : Value(parsePlistArray(node, reader));
    --reader.depth;
    return value;
}

Value parsePlistNode(const pugi::xml_node& node, PlistReader& reader) {
    const std::string_view name = node.name();
    if (name == "dict" || name == "array") return parseContainer(node, name == "dict", reader);
    // Dates and data keep their text as written; nothing is decoded.
    if (name == "string" || name == "date" || name == "data") return Value(std::string(node.text().get()));
    if (name == "integer") return parseInteger(node.text().get());
    if (name == "real") return Value(node.text().as_double());
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    // An unknown element becomes null, and inside an array it still takes up a position, so later
    // indexes don't shift.
    return Value();
}

// The top-level value of a property list, or a null value (and the reason) on failure.
Value parsePlistRoot(const char* data, size_t size, std::string& error) {
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(data, size);
    if (!result) {
        error = result.description();
        return Value();
    }
    const pugi::xml_node plist = document.child("plist");
    if (!plist) {
        error = "no <plist> element";
        return Value();
    }
    // Take the first element child, because a comment may stand before the real root value.
    const pugi::xml_node root =
        plist.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!root) {
        error = "empty <plist>";
        return Value();
    }
    PlistReader reader;
    Value value = parsePlistNode(root, reader);
    // The tree has nulls where it was cut, so it is refused whole instead of being passed on
    // incomplete.
    if (reader.tooDeep) {
        error = "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels";
        return Value();
    }
    return value;
}

// Container and kind must name the same type: kind is checked against the parsed root at run time,
// while Container picks the accessor at compile time.
template <typename Container>
Container plistOfKind(const char* data, size_t size, Value::Type kind, const std::string& what) {
    std::string error;
    Value root = parsePlistRoot(data, size, error);
    if (root.isNull()) {
        log("FileUtils: malformed property list %s: %s", what.c_str(), error.c_str());
        return {};
    }
    if (root.getType() != kind) {
        log("FileUtils: property list %s does not hold a %s at its root", what.c_str(),
            kind == Value::Type::MAP ? "dictionary" : "array");
        return {};
    }
    // if constexpr discards the other branch, whose return type would not fit Container. The move
    // takes the contents out of the local root without copying the tree.
    if constexpr (std::is_same_v<Container, ValueMap>)
        return std::move(root.asValueMap());
    else
        return std::move(root.asValueVector());
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& instance = instanceSlot();
    if (!instance) instance.reset(new FileUtils());
    return instance.get();
}

void FileUtils::destroyInstance() { instanceSlot().reset(); }

FileUtils::FileUtils() = default;
// Defined here, where ResourceIndex is a complete type, so that the index can be destroyed.
FileUtils::~FileUtils() = default;

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::lock_guard lock(_cacheMutex);
    _resourceRoot = path;
    // Cached paths and the index both derive from the old root. The index is rebuilt by the next
    // existence check, not here.
    _fullPathCache.clear();
    _rootIndex.reset();
}

// Call with _cacheMutex held: even this const lookup may create the index. For a path the index
// covers, its answer is final and the disk is not asked.
bool FileUtils::fileExistsLocked(const std::string& path) const {
    if (!_rootIndex) _rootIndex = std::make_unique<ResourceIndex>(_resourceRoot);
    if (_rootIndex->covers(path)) return _rootIndex->contains(path);
    return isRegularFile(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    std::lock_guard lock(_cacheMutex);
    _searchPaths = searchPaths;
    // The order of the folders decides which file wins, so old hits may now be wrong. The index
    // depends on the root alone and stays.
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(_cacheMutex);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), path);
    else
        _searchPaths.push_back(path);
    // A folder added in front can hide a file already cached, so the cache is dropped here too.
    _fullPathCache.clear();
}

bool FileUtils::isAbsolutePath(const std::string& path) { return !path.empty() && fs::path(path).is_absolute(); }

// Call with _cacheMutex held. Search paths are tried in order, relative ones below the root, and
// the root itself comes last: with root "res" and search path "hd", "a.png" is looked for as
// "res/hd/a.png", then "res/a.png".
std::string FileUtils::searchFor(const std::string& filename) const {
    if (isAbsolutePath(filename)) return fileExistsLocked(filename) ? filename : std::string();
    for (const std::string& searchPath : _searchPaths) {
        const std::string folder = isAbsolutePath(searchPath) ? searchPath : joinPath(_resourceRoot, searchPath);
        const std::string candidate = joinPath(folder, filename);
        if (fileExistsLocked(candidate)) return candidate;
    }
    const std::string atRoot = joinPath(_resourceRoot, filename);
    return fileExistsLocked(atRoot) ? atRoot : std::string();
}

// An empty result means not found. A remembered hit is not checked again; it lasts until the root
// or the search paths change.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    std::lock_guard lock(_cacheMutex);
    // Only hits are remembered: a file written later must still be found.
    if (auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end()) return cached->second;
    std::string found = searchFor(filename);
    if (!found.empty()) _fullPathCache.emplace(filename, found);
    return found;
}

// Judges the text of the name alone, without asking the disk. "../a.png" and "/a.png" are refused,
// and so is "x/../a.png", though it would end up inside. Parts are compared whole, so "a..b.png"
// passes.
bool FileUtils::staysInsideItsFolder(const std::string& filename) {
    const fs::path name(filename);
    if (name.empty() || name.has_root_path()) return false;
    for (const fs::path& part : name)
        if (part == "..") return false;
    return true;
}

std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeToFile) const {
    if (filename.empty()) return {};
    if (!staysInsideItsFolder(filename)) {
        log("FileUtils: %s names \"%s\", outside the content folders; it is not read", relativeToFile.c_str(),
            filename.c_str());
        return {};
    }
    if (!relativeToFile.empty()) {
        // A name found in "ui/menu.plist" is tried beside that file first: "btn.png" becomes
        // "ui/btn.png".
        const std::string beside = joinPath(fs::path(relativeToFile).parent_path().string(), filename);
        // The lock ends with this block, before fullPathForFilename() takes the same mutex.
        std::unique_lock lock(_cacheMutex);
        if (fileExistsLocked(beside)) return beside;
    }
    return fullPathForFilename(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return {};
    }
    return readContentFile(path);
}

std::vector<uint8_t> FileUtils::readContentFile(const std::string& path) {
    std::error_code sizeError;
    const std::uintmax_t size = fs::file_size(path, sizeError);
    // If the size can't be learned, reading goes on and the check inside the loop enforces the
    // cap.
    if (!sizeError && size > kMaxContentFileBytes) {
        log("FileUtils: %s is %ju bytes, more than the %ju a content file may have", path.c_str(), size,
            kMaxContentFileBytes);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data;
    data.reserve(sizeError ? 0 : static_cast<size_t>(size));
    // Read no further than the cap even when the file grows meanwhile.
    char buffer[64 * 1024];
    // The last block is usually short, which makes read() fail although bytes arrived, hence the
    // gcount() test. A file of 102400 bytes comes as 65536 and then 36864.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        data.insert(data.end(), buffer, buffer + in.gcount());
        if (data.size() > kMaxContentFileBytes) {
            log("FileUtils: %s grew past the %ju bytes a content file may have", path.c_str(), kMaxContentFileBytes);
            return {};
        }
    }
    // Reaching the end also sets the fail bit, so only bad() tells a read error from a normal
    // finish.
    if (in.bad()) {
        log("FileUtils: could not read %s", path.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    return plistFileOfKind<ValueMap>(filename, Value::Type::MAP);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    return plistFileOfKind<ValueVector>(filename, Value::Type::VECTOR);
}

template <typename Container>
Container FileUtils::plistFileOfKind(const std::string& filename, Value::Type kind) const {
    // Checked first so that a missing file is logged as such and not as a malformed list.
    if (!isFileExist(filename)) {
        log("FileUtils: property list not found: %s", filename.c_str());
        return {};
    }
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return plistOfKind<Container>(reinterpret_cast<const char*>(data.data()), data.size(), kind, filename);
}

ValueMap FileUtils::getValueMapFromData(const char* data, size_t size) {
    return plistOfKind<ValueMap>(data, size, Value::Type::MAP, "(in memory)");
}

ValueVector FileUtils::getValueVectorFromData(const char* data, size_t size) {
    return plistOfKind<ValueVector>(data, size, Value::Type::VECTOR, "(in memory)");
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    std::error_code error;
    const fs::path target(fullPath);
    // An error here is not examined: if the folder is still missing, opening the file fails and is
    // reported below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the test that follows also sees errors from the final write.
    out.close();
    if (!out) {
        log("FileUtils: could not write %s", fullPath.c_str());
        return false;
    }
    std::lock_guard lock(_cacheMutex);
    // An index already built would otherwise go on denying the new file.
    if (_rootIndex) _rootIndex->add(fullPath);
    return true;
}

}  // namespace engine
