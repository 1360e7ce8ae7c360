// SessionTimer: the object the scheduler calls the two session callbacks on,
// each once, 2 s after it is armed: after start-up (refresh the host's
// cross-promotion data, let it consider its rating prompt, preload the
// full-screen ad, clear "isFirstRunAfterInstall") and after each long
// background stay (the first two only). It has no state of its own; the
// application holds it by value and unschedules it before it goes away.
// Main (GL) thread only.
#pragma once

#include "stage/base/Ref.h"

class SessionTimer : public stage::Ref {
public:
    /// Seconds between arming and the callback.
    static constexpr float kSessionDelay = 2.0f;

    SessionTimer() = default;
    ~SessionTimer() override;

    /// Arms onSessionStartTimer, once, after kSessionDelay.
    void sessionStart();
    /// Arms onSessionResumeTimer, once, after kSessionDelay.
    void sessionResume();
    void onSessionStartTimer(float dt);
    void onSessionResumeTimer(float dt);

private:
    /// What both callbacks tell the host: cross-promotion data and the rating check.
    static void refreshHostSession();
};
