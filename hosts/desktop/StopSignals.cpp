/*
 * One handler serves both signals and only stores the signal number, since little else is
 * permitted inside a handler; SA_RESTART lets many interrupted system calls resume instead of
 * failing with EINTR.
 */
#include "StopSignals.h"

#include <csignal>

namespace varnelle::desktop {

namespace {

volatile std::sig_atomic_t s_stopSignal = 0;

void onStopSignal(int signal) { s_stopSignal = signal; }

}  // namespace

void installStopSignals() {
    s_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool isStopRequested() { return s_stopSignal != 0; }

int stopSignal() { return s_stopSignal; }

}  // namespace varnelle::desktop
