// The transport under the three outgoing bridge primitives of RVUtils: it
// carries a numbered action with its argument text to the host and brings
// back the answer of an "ask" action. Exactly one transport is installed at a
// time (not owned: whoever installs it keeps it alive until it installs
// another or null). With none installed every host method counts as missing.
// Late answers do not come back through this interface: they enter through
// RVUtils::onHostCallback, the logic of the exported callback entry point.
// Main (game) thread only.
#pragma once

#include <string>

class RVBridgeTransport {
public:
    virtual ~RVBridgeTransport() = default;

    /// The host's cpp_actionvoid; false when the host has no such method.
    virtual bool callVoid(int action, const std::string& argument) = 0;
    /// The host's cpp_actionvoid_callback; false when the host has no such method.
    virtual bool callVoidCallback(int action, int tag, const std::string& argument) = 0;
    /// The host's cpp_action_retstring; false (and `answer` untouched) when the
    /// host has no such method.
    virtual bool callRetString(int action, const std::string& argument, std::string& answer) = 0;

    /// The installed transport, or null.
    static RVBridgeTransport* get();
    /// Installs a transport (not owned), or none with null.
    static void install(RVBridgeTransport* transport);
};
