/*
 * Turns the state of the file system into phrases for the user. fileProblem() gives the tail of a
 * sentence, which checkFileArguments() completes with the argument's role and path, stopping at
 * the first problem. holdsPack() decides which folders findAssetPacks() keeps, and a bad explicit
 * folder ends that search before the built-in ones are tried.
 */
#include "HostChecks.h"

#include <filesystem>
#include <fstream>

namespace varnelle::desktop {

namespace {

namespace fs = std::filesystem;

/// Empty when `path` names a readable regular file (non-empty when asked).
std::string fileProblem(const std::string& path, bool needContent) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return "does not exist";
    if (fs::is_directory(status)) return "is a folder, not a file";
    if (!fs::is_regular_file(status)) return "is not a plain file";
    std::ifstream file(path, std::ios::binary);
    if (!file) return "cannot be read";
    // Peeking looks for a first byte; an empty script passes because it is checked with
    // needContent false.
    if (needContent && file.peek() == std::ifstream::traits_type::eof()) return "is empty";
    return std::string();
}

bool holdsPack(const std::string& folder) {
    std::error_code error;
    const fs::path manifest = fs::path(folder) / "manifest.txt";
    // On failure file_size() returns the largest unsigned value, which passes "> 0", so the error
    // test must come last.
    return fs::is_regular_file(manifest, error) && fs::file_size(manifest, error) > 0 && !error;
}

}  // namespace

std::string checkFileArguments(const HostOptions& options) {
    if (!options.scriptPath.empty()) {
        std::string problem = fileProblem(options.scriptPath, false);
        if (!problem.empty()) return "the script \"" + options.scriptPath + "\" " + problem;
    }
    if (!options.photoPath.empty()) {
        std::string problem = fileProblem(options.photoPath, true);
        if (!problem.empty()) return "the photo \"" + options.photoPath + "\" " + problem;
    }
    return std::string();
}

AssetPackSearch findAssetPacks(const std::string& explicitRoot,
                               const std::vector<std::string>& builtInRoots) {
    AssetPackSearch search;
    if (!explicitRoot.empty()) {
        if (!holdsPack(explicitRoot)) {
            search.error = "no asset pack in \"" + explicitRoot + "\" (the folder is missing or empty)";
            return search;
        }
        search.roots.push_back(explicitRoot);
    }
    std::string searched;
    for (const std::string& root : builtInRoots) {
        if (holdsPack(root)) search.roots.push_back(root);
        // Every built-in folder is listed, pack or not, but the list is used only when no root was
        // kept.
        searched += (searched.empty() ? "" : ", ") + ("\"" + root + "\"");
    }
    if (search.roots.empty()) search.error = "no asset pack found; searched " + searched;
    return search;
}

}  // namespace varnelle::desktop
