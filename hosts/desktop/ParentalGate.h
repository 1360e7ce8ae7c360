// The desktop's parental gate in front of links and mail: before the host
// opens a web or store link or hands a mail to a mail program, it asks the
// library to show its tap-the-bird gate over the running scene, and acts
// only when a grown-up passes it. The gate's owner is a small invisible node
// on top of the running scene, owned through the scene graph; it reports the
// outcome exactly once and then leaves. Main (game) thread only.
#pragma once

#include <functional>

namespace varnelle::desktop {

class ParentalGate {
public:
    /// The outcome: true when the gate was passed.
    using Done = std::function<void(bool passed)>;
    /// The z-order of the gate's owner on the running scene: above everything.
    static constexpr int kZOrder = 1000000;

    /// Shows the gate over the running scene; `done` runs exactly once: true
    /// when it is passed, false when it is closed, when it cannot be shown
    /// (no running scene, no panel, another gate showing) or when the scene
    /// goes away first.
    static void ask(Done done);
};

}  // namespace varnelle::desktop
