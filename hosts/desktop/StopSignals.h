// SIGTERM and SIGINT ask the desktop program to stop: the handler only sets
// a flag, and the main loop ends at the next frame as it would when the
// window closes, so settings are saved and the library shuts down cleanly in
// every mode. Install once from the main thread; the flag may be read from
// any thread.
#pragma once

namespace varnelle::desktop {

/// Routes SIGTERM and SIGINT to the stop flag (and clears the flag).
void installStopSignals();
/// True once SIGTERM or SIGINT has arrived.
bool isStopRequested();
/// The signal that asked for the stop, or 0.
int stopSignal();

}  // namespace varnelle::desktop
