// Checks the desktop program makes before it starts the game: the files
// named on the command line exist and can be read, and an asset pack (a
// folder holding the generator's non-empty "manifest.txt") is found. Each
// check answers an error text for the user, empty when all is well. Plain
// file-system reads; any thread.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

namespace varnelle::desktop {

/// The script must be a readable file; the photo a readable, non-empty file.
std::string checkFileArguments(const HostOptions& options);

struct AssetPackSearch {
    /// The folders that hold a pack, the explicit one first.
    std::vector<std::string> roots;
    std::string error;
};

/// `explicitRoot` (from --assets; may be empty) must hold a pack when given;
/// otherwise at least one of `builtInRoots` must. The error names every
/// folder searched.
AssetPackSearch findAssetPacks(const std::string& explicitRoot, const std::vector<std::string>& builtInRoots);

}  // namespace varnelle::desktop
