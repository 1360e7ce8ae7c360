// The bridge transport of a host that runs in the same process (the desktop
// host, tests): outgoing actions go to plain C++ handlers the host sets, and
// the host's late answers go in through answer(), which runs the same logic
// as the exported JNI callback entry point. A handler left unset stands for a
// host method that does not exist. The host owns the transport and installs
// it with RVBridgeTransport::install. Main (game) thread only; handlers may
// call answer() from inside a call (the answer is still delivered on the
// next frame).
#pragma once

#include <functional>
#include <string>

#include "framework/utils/RVBridgeTransport.h"

class RVInProcessTransport : public RVBridgeTransport {
public:
    /// A "send" or "reply" action; `tag` is -1 for actions sent without a callback tag.
    using SendHandler =
        std::function<void(int action, int tag, const std::string& argument, bool withCallback)>;
    /// An "ask" action; returns the answer text.
    using AskHandler = std::function<std::string(int action, const std::string& argument)>;

    void setSendHandler(SendHandler handler) { send_ = std::move(handler); }
    void setAskHandler(AskHandler handler) { ask_ = std::move(handler); }

    bool callVoid(int action, const std::string& argument) override;
    bool callVoidCallback(int action, int tag, const std::string& argument) override;
    bool callRetString(int action, const std::string& argument, std::string& answer) override;

    /// The host's late answer (the JNI host's cppcallback(tag, value, action)).
    void answer(int tag, const std::string& value, int action);
    /// The host's synchronous question (the JNI host's javaActionRetString).
    std::string askLibrary(int action);

private:
    SendHandler send_;
    AskHandler ask_;
};
