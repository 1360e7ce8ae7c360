/*
 * Forwards outgoing actions to the handlers the host has set, and reports an unset handler as
 * false, the bridge's sign for a missing host method.
 */
#include "framework/utils/RVInProcessTransport.h"

#include "framework/utils/RVUtils.h"

bool RVInProcessTransport::callVoid(int action, const std::string& argument) {
    if (!send_) return false;
    send_(action, -1, argument, false);
    return true;
}

bool RVInProcessTransport::callVoidCallback(int action, int tag, const std::string& argument) {
    if (!send_) return false;
    send_(action, tag, argument, true);
    return true;
}

bool RVInProcessTransport::callRetString(int action, const std::string& argument, std::string& answer) {
    if (!ask_) return false;
    // Written only after the handler check, so a false return leaves the caller's text untouched.
    answer = ask_(action, argument);
    return true;
}

void RVInProcessTransport::answer(int tag, const std::string& value, int action) {
    RVUtils::onHostCallback(tag, value.c_str(), action);
}

std::string RVInProcessTransport::askLibrary(int action) { return RVUtils::onHostActionRetString(action); }
