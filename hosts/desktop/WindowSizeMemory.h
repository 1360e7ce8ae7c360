// The window's size between runs: one line "W H" (window units) in
// varnelle/window-size under the XDG config folder. A missing, unreadable or
// odd file reads as "no size"; a file that cannot be written is logged and
// forgotten. Plain file access; main thread.
#pragma once

#include <string>

namespace varnelle::desktop {

/// $XDG_CONFIG_HOME/varnelle/window-size, or ~/.config/varnelle/window-size.
std::string windowSizePath();

/// The size kept at `path`; false when there is none or it is out of range
/// (each side 64 to 8192).
bool loadWindowSize(const std::string& path, int& width, int& height);

/// Keeps the size at `path`, making its folder; false when it cannot.
bool saveWindowSize(const std::string& path, int width, int height);

}  // namespace varnelle::desktop
