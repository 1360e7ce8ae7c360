// Leak checking of the desktop program in sanitizer builds. The system's GL
// driver keeps a few allocations until the end of the process and is
// unloaded before the leak check runs, so its frames could not be named and
// no suppression could match them. The program keeps the driver's libraries
// loaded to the end and carries the driver suppressions itself, so a clean
// sanitizer run of the program exits 0 without any environment set up.
// Main thread only; a no-op in other builds.
#pragma once

namespace varnelle::desktop {

/// Once the GL context exists: marks the loaded GL driver libraries as never
/// unloaded (sanitizer builds only).
void keepGLDriverLoaded();

}  // namespace varnelle::desktop
