/*
 * Keeps the desktop window's size on disk between runs. windowSizePath works out where the line
 * lives, loadWindowSize parses it, and saveWindowSize writes it through a temporary file and a
 * rename. Loading and saving use the same range test, so a size that was accepted for saving is
 * also accepted when it is read back.
 */
#include "WindowSizeMemory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "stage/base/Log.h"

namespace varnelle::desktop {

namespace {

bool inRange(long value) { return value >= 64 && value <= 8192; }

}  // namespace

std::string windowSizePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // A relative or empty XDG_CONFIG_HOME is passed over, since a relative folder would change
    // with the directory the program starts in.
    if (config && config[0] == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : "/tmp") + "/.config";
    }
    return folder + "/varnelle/window-size";
}

bool loadWindowSize(const std::string& path, int& width, int& height) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    std::getline(file, line);
    std::istringstream words(line);
    long w = 0, h = 0;
    std::string extra;
    // The attempt to read a third word must fail, so "800 600 1" is refused. The outputs are
    // assigned after this test, so a refused file leaves the caller's width and height as they
    // were.
    if (!(words >> w >> h) || (words >> extra) || !inRange(w) || !inRange(h)) {
        stage::log(stage::kLogWarn, "WindowSize", "ignoring the kept window size in %s: \"%s\"", path.c_str(),
                   line.c_str());
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool saveWindowSize(const std::string& path, int width, int height) {
    if (!inRange(width) || !inRange(height)) return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string temporary = path + ".tmp";
    {
        // The enclosing block closes the stream before the rename below, so buffered text is
        // written out under the temporary name first.
        std::ofstream file(temporary, std::ios::trunc);
        if (!(file << width << " " << height << "\n")) {
            stage::log(stage::kLogWarn, "WindowSize", "cannot keep the window size in %s", path.c_str());
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        stage::log(stage::kLogWarn, "WindowSize", "cannot keep the window size in %s: %s", path.c_str(),
                   error.message().c_str());
        // This call overwrites `error`, so the rename's message has to be logged before it.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace varnelle::desktop
