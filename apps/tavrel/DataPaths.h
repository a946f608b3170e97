#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tavrel {

// Where a run keeps its data and finds its content.
class DataPaths {
public:
    // The saved record and the Java-side records live here.
    static std::filesystem::path defaultDataDir();
    // --resources, else <program folder>/../Resources (the build tree), else the installed
    // content (<program folder>/../share/tavrel/Resources, wherever the prefix was moved, or
    // the configured prefix's); nullopt when none of them exists.
    static std::optional<std::filesystem::path> findResources(const std::optional<std::string>& requested);
    // The files of the content the title cannot start without that `resources` lacks, the
    // first few by name ("a, b and 2 more"); empty when they are all there. A cheap look
    // that tells a wrong folder from the content before anything runs.
    static std::string missingContent(const std::filesystem::path& resources);

    static std::filesystem::path storeFile(const std::filesystem::path& dataDir) { return dataDir / "tavrel.sqlite"; }
    static std::filesystem::path javaRecordsFile(const std::filesystem::path& dataDir) {
        return dataDir / "java-calls.jsonl";
    }
};

}  // namespace tavrel
