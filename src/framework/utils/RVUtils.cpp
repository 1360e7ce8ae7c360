/*
 * Static helpers for a game: numbered requests to the host, plus text, file, time, geometry and
 * Bezier path functions. Named actions pack their arguments into one delimited string and pass it
 * to the bridge transport through the callaction functions. A late answer comes in through
 * onHostCallback(), is copied into a single slot and reaches the registered handler when the timer
 * leads to deliverPendingAnswer(). That slot, the ad switch, the click times and the cached device
 * facts are process-wide and are used here without any locking. start() has to run before
 * showAds() and updateMoreGameData(), which otherwise end the director.
 */
#include "framework/utils/RVUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "framework/utils/RVBridgeTransport.h"
#include "framework/utils/RVUtilsTimer.h"
#include "stage/actions/BezierTo.h"
#include "stage/actions/Place.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/base/Random.h"
#include "stage/base/String.h"
#include "stage/base/StringFormat.h"
#include "stage/core/Director.h"
#include "stage/core/Node.h"
#include "stage/core/Scene.h"
#include "stage/core/TransitionFade.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "stage/services/NotificationCenter.h"
#include "stage/services/PropertyList.h"
#include "stage/services/UserDefault.h"

namespace {

constexpr const char* kTag = "RVUtils";
constexpr float kPi = 3.1415927f;

// The pending host answer and the single handler slot.
int rv_callback_tag = 0;
int rv_callback_action = 0;
std::unique_ptr<char[]> rv_callback_value;   // owned; empty when nothing is pending
RVUtilsTimer* rv_callback_timer = nullptr;   // one reference held for the whole process
// Since no reference is held, a target must call cancelActionCallback() before it is destroyed, or
// the next delivery would call into freed memory.
stage::Ref* last_callback_target = nullptr;  // not retained
SEL_RVActionCallback last_callback_selector = nullptr;

bool s_started = false;
bool s_adsDisabled = false;
// Counts the showChartboost() requests since the last one that was passed on.
int s_chartboostCounter = 0;
bool s_playButtonOnce = true;
std::string s_platformStoreName;
// -1 means not worked out yet; afterwards 0 or 1.
int s_isIosLowPerformance = -1;
// Time in milliseconds of the last accepted click, by key.
std::map<std::string, long long> s_clickTimes;

const char* text(const char* p) { return p ? p : ""; }
const char* flagText(bool flag) { return flag ? "1" : "0"; }

using stage::formatString;

/// atoi without its undefined behaviour on overflow (clamped to int).
int toInt(const std::string& s) {
    // strtol stops at the first character that is not a digit, so "12abc" gives 12 and text
    // without a leading number gives 0. The clamp matters where long is wider than int.
    long v = std::strtol(s.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(v, INT32_MIN, INT32_MAX));
}

// A null field becomes an empty one, so later fields keep their position: "a", null, "b" with ','
// gives "a,,b". Nothing is escaped, so a field must not contain the separator.
std::string join(std::initializer_list<const char*> fields, char separator) {
    std::string result;
    bool first = true;
    for (const char* field : fields) {
        if (!first) result += separator;
        result += text(field);
        first = false;
    }
    return result;
}

void endForNotStarted(const char* function) {
    stage::log(stage::kLogDebug, kTag, "%s: %s", function, "please call RVUtils::start(xxx, xxx).");
    stage::Director::getInstance()->end();
}

/// Action 56: "name,payload" posts `name` with the payload string.
void relayNotification(const char* value) {
    const char* comma = std::strchr(value, ',');
    // Text without a comma or with an empty name is ignored. "name," is accepted and posts an
    // empty payload. Only the first comma splits, so the payload may hold more of them.
    if (!comma || comma == value) return;
    std::string name(value, static_cast<size_t>(comma - value));
    stage::NotificationCenter::getInstance()->postNotification(name, stage::String::create(comma + 1));
}

std::string localTime(const char* pattern) {
    std::time_t seconds = static_cast<std::time_t>(stage::Clock::get()->nowMicros() / 1000000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char buffer[32];
    // strftime returns 0 when the result does not fit the buffer, which gives an empty string. The
    // longest pattern used here yields 14 characters.
    size_t length = std::strftime(buffer, sizeof buffer, pattern, &parts);
    return std::string(buffer, length);
}

bool parseBezierPoint(const std::string& entry, stage::Point out[3]) {
    std::vector<std::string> parts;
    // Expects three bracketed pairs, such as "{1,2}|{3,4}|{5,6}". On failure the earlier points of
    // `out` may already be written, so the caller must discard them all.
    RVUtils::split(entry, "|", parts);
    if (parts.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (parts[static_cast<size_t>(i)].find(',') == std::string::npos) return false;
        RVUtils::parsePositionString(parts[static_cast<size_t>(i)], out[i].x, out[i].y);
    }
    return true;
}

}  // namespace

// Stays empty until the host has given a non-empty answer.
std::string RVUtils::s_deviceType;
// -2 means not worked out yet, here and for the low performance flag below.
int RVUtils::s_isIPhone5 = -2;
int RVUtils::s_isLowPerformanceDevice = -2;

// ---- Outgoing primitives --------------------------------------------------------

void RVUtils::callaction_void(int action, const char* argument) {
    // This test lies below the checks in showChartboost(), so a request let through there by
    // `always` is still dropped while ads are disabled.
    if (s_adsDisabled && action == 31) return;
    stage::log(stage::kLogDebug, kTag, "%s: %s %d", "callaction_void", "actiontype", action);
    RVBridgeTransport* transport = RVBridgeTransport::get();
    if (!transport) return;
    transport->callVoid(action, text(argument));
}

void RVUtils::callaction_void_callback(int action, int tag, const char* argument, stage::Ref* target,
                                       SEL_RVActionCallback selector) {
    // The slot is replaced before anything can fail, even when the host method is missing.
    last_callback_target = target;
    last_callback_selector = selector;
    stage::log(stage::kLogDebug, kTag, "%s: %s %d", "callaction_void_callback", "actiontype", action);
    RVBridgeTransport* transport = RVBridgeTransport::get();
    if (!transport) return;
    transport->callVoidCallback(action, tag, text(argument));
}

std::string RVUtils::callaction_retstr(int action, const char* argument) {
    RVBridgeTransport* transport = RVBridgeTransport::get();
    std::string answer;
    // A missing transport, a failed call and an empty answer all look the same to the caller: an
    // empty string. The yes/no queries below turn that into their default.
    if (!transport || !transport->callRetString(action, text(argument), answer)) return std::string();
    return answer;
}

// ---- Incoming entry points ------------------------------------------------------

void RVUtils::onHostCallback(int tag, const char* value, int action) {
    // Tag 15 is a request to free memory, not an answer. It is handled before the value and action
    // are looked at, and the pending slot stays as it was.
    if (tag == 15) {
        stage::TextureCache::getInstance()->removeUnusedTextures();
        return;
    }
    if (!value) {
        stage::log(stage::kLogWarn, kTag, "%s: %s %d", "cppcallback", "null value taken as empty, action",
                   action);
        value = "";
    }
    if (action == 56) {
        relayNotification(value);
        return;
    }
    // The audio interruptions are consumed before the pending slot is touched,
    // so an answer already waiting for its handler is still delivered intact.
    if (handleActionCallback(action)) return;

    rv_callback_tag = tag;
    rv_callback_action = action;
    size_t length = std::strlen(value);
    // The text is copied because delivery happens later, when the caller's buffer may be gone. The
    // zeroed extra bytes supply the terminator that memcpy leaves out. A second answer before
    // delivery replaces the first, since there is one slot.
    rv_callback_value = std::make_unique<char[]>(length + 3);  // zeroed
    std::memcpy(rv_callback_value.get(), value, length);

    if (last_callback_target && last_callback_selector) {
        if (!rv_callback_timer) {
            rv_callback_timer = RVUtilsTimer::create();
            rv_callback_timer->retain();
        }
        // The handler is not called from here; the timer leads to deliverPendingAnswer() later, so
        // the host's call returns first.
        rv_callback_timer->start();
    } else {
        rv_callback_value.reset();  // nobody is waiting for it
    }
}

std::string RVUtils::onHostActionRetString(int action) {
    // The host's question whether ads are removed; other actions get an empty answer.
    if (action == 39) return isAdsRemoved() ? "1" : "0";
    return std::string();
}

// Returns true when the action was an audio interruption and is thereby used up; onHostCallback()
// then stops without storing an answer.
bool RVUtils::handleActionCallback(int action) {
    stage::AudioEngine* audio = stage::AudioEngine::get();
    if (action == 54) {
        audio->pauseBackgroundMusic();
        audio->pauseAllEffects();
        return true;
    }
    if (action == 55) {
        audio->resumeBackgroundMusic();
        audio->resumeAllEffects();
        return true;
    }
    return false;
}

void RVUtils::deliverPendingAnswer() {
    // The value leaves the slot before the handler runs: an answer arriving
    // from inside the handler fills the slot anew for the next frame instead
    // of freeing the text the handler is reading.
    std::unique_ptr<char[]> value = std::move(rv_callback_value);
    // An answer whose target was cancelled in the meantime is dropped here. The text is freed when
    // this function returns, so a handler that needs it longer must copy it.
    if (!value || !last_callback_target || !last_callback_selector) return;
    (last_callback_target->*last_callback_selector)(rv_callback_tag, value.get());
}

// Clears the slot only when `target` is the one registered, so an object being destroyed cannot
// remove the handler another object has set since.
void RVUtils::cancelActionCallback(stage::Ref* target) {
    if (target && last_callback_target == target) {
        last_callback_target = nullptr;
        last_callback_selector = nullptr;
    }
}

// ---- Life cycle and switches ----------------------------------------------------

void RVUtils::start() {
    s_started = true;
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    // Two keys are needed to make the first run last for a whole launch. The first launch only
    // clears "_firstRun2", so isFirstRunAfterInstall() stays true; the second launch finds it
    // cleared and sets "_firstRun" to false. A second call in the same launch would therefore
    // already end the first run.
    if (settings->getBoolForKey("_firstRun2", true)) {
        settings->setBoolForKey("_firstRun2", false);
    } else {
        settings->setBoolForKey("_firstRun", false);
    }
    settings->flush();
}

bool RVUtils::isStarted() { return s_started; }
void RVUtils::setAdsDisabled(bool disabled) { s_adsDisabled = disabled; }
bool RVUtils::isAdsDisabled() { return s_adsDisabled; }
bool RVUtils::isAdsRemoved() { return isAdsDisabled(); }

// ---- Coordinates -----------------------------------------------------------------

int RVUtils::design2RuntimeX(int x, RVAlignment alignment) {
    stage::Director* director = stage::Director::getInstance();
    float origin = director->getViewPortRect().origin.x;
    float pixel = director->getScaleX() * static_cast<float>(x) + origin;
    if (alignment == kRVAlignmentRightTop) pixel += origin;
    if (alignment == kRVAlignmentLeftBottom) pixel -= origin;
    return static_cast<int>(pixel);
}

int RVUtils::design2RuntimeY(int y, RVAlignment alignment) {
    stage::Director* director = stage::Director::getInstance();
    float origin = director->getViewPortRect().origin.y;
    float pixel = director->getScaleY() * static_cast<float>(y) + origin;
    if (alignment == kRVAlignmentRightTop) pixel += origin;
    if (alignment == kRVAlignmentLeftBottom) pixel -= origin;
    return static_cast<int>(pixel);
}

// Sizes are only scaled; the viewport's origin plays no part in them.
int RVUtils::design2RuntimeW(int w) {
    return static_cast<int>(static_cast<float>(w) * stage::Director::getInstance()->getScaleX());
}

int RVUtils::design2RuntimeH(int h) {
    return static_cast<int>(static_cast<float>(h) * stage::Director::getInstance()->getScaleY());
}

float RVUtils::runtime2DesignW(int w) {
    return static_cast<float>(w) / stage::Director::getInstance()->getScaleX();
}

float RVUtils::runtime2DesignH(int h) {
    return static_cast<float>(h) / stage::Director::getInstance()->getScaleY();
}

// ---- Named actions ------------------------------------------------------------------

void RVUtils::openURL(const char* url) { callaction_void(1, url); }

void RVUtils::sendEMail(const char* to, const char* subject, const char* body, const char* attachment) {
    callaction_void(2, join({to, subject, body, attachment}, '|').c_str());
}

void RVUtils::showMessageYesNo(const char* message, int tag, stage::Ref* target,
                               SEL_RVActionCallback selector) {
    callaction_void_callback(3, tag, message, target, selector);
}

// With no target this call also empties the handler slot, so an answer still awaited from an
// earlier request is no longer delivered.
void RVUtils::showMessage(const char* message) { callaction_void_callback(7, -1, message, nullptr, nullptr); }

void RVUtils::showMessage(const char* message, int tag, stage::Ref* target, SEL_RVActionCallback selector) {
    callaction_void_callback(7, tag, message, target, selector);
}

void RVUtils::facebookUploadPhoto(const char* imagePath, const char* textField, const char* appId) {
    callaction_void(8, join({appId, imagePath, textField}, '|').c_str());
}

void RVUtils::showAds(const char* adUnitId, char adType, int x, int y, int w, int h, RVAlignment alignment,
                      const stage::Point& offset) {
    // The start check comes before the ad switch, so a forgotten start() shows up even in a build
    // with ads disabled.
    if (!s_started) {
        endForNotStarted("showAds");
        return;
    }
    if (isAdsDisabled()) return;
    // Negative positions and non-positive sizes are placement codes for the host.
    if (x >= 0) x = design2RuntimeX(x, alignment);
    if (y >= 0) y = design2RuntimeY(y, alignment);
    if (w > 0) w = design2RuntimeW(w);
    if (h > 0) h = design2RuntimeH(h);
    // The offset loses its fraction before scaling: 2.9 at scale 2 becomes 4, not 5. Unlike the
    // position, a negative offset is scaled too.
    int offsetX = design2RuntimeW(static_cast<int>(offset.x));
    int offsetY = design2RuntimeH(static_cast<int>(offset.y));
    // Worked through with scale 2 and origin 0: type 'B', x -1, y 10, w 0, h 50, id "id" and
    // offset (0,5) give "B,-1,20,0,100,id,0,10".
    callaction_void(
        12, formatString("%c,%d,%d,%d,%d,%s,%d,%d", adType, x, y, w, h, text(adUnitId), offsetX, offsetY)
                .c_str());
}

void RVUtils::hideAds() { callaction_void(13, ""); }

void RVUtils::showMoreGameButton(int x, int y, int w, int h, const char* a, const char* b,
                                 RVAlignment alignment, char kind) {
    if (x >= 0) x = design2RuntimeX(x, alignment);
    if (y >= 0) y = design2RuntimeY(y, alignment);
    // Unlike in showAds(), the sizes are scaled whatever their sign; only negative positions are
    // passed on unchanged.
    w = design2RuntimeW(w);
    h = design2RuntimeH(h);
    std::string argument = formatString("%d,%d,%d,%d,%c", x, y, w, h, kind);
    argument += ",";
    argument += text(a);
    argument += ",";
    argument += text(b);
    callaction_void(19, argument.c_str());
}

void RVUtils::hideMoreGameButton() { callaction_void(20, ""); }

void RVUtils::updateMoreGameData(const char* textField, bool flag, const char* appKey) {
    if (!s_started) {
        endForNotStarted("updateMoreGameData");
        return;
    }
    callaction_void(21, join({textField, flagText(flag), appKey}, ',').c_str());
}

void RVUtils::callRating(bool prompt, const char* title, const char* message, const char* link, bool flag) {
    // Both rating requests carry the same four fields; `prompt` only selects the action number.
    callaction_void(prompt ? 23 : 22, join({title, message, link, flagText(flag)}, ',').c_str());
}

void RVUtils::checkRatingOnStartup(const char* title, const char* message, const char* link, bool flag) {
    callRating(false, title, message, link, flag);
}

void RVUtils::promptForRating(const char* title, const char* message, const char* link, bool flag) {
    callRating(true, title, message, link, flag);
}

void RVUtils::setMoreGameFolder(const char* folder) { callaction_void(24, folder); }

void RVUtils::showMoreGameDialog(const char* appKey, const char* link) {
    callaction_void(25, join({appKey, link}, ',').c_str());
}

void RVUtils::showAwardDialog(const char* appKey, const char* url) {
    callaction_void(29, join({appKey, url}, '|').c_str());
}

void RVUtils::showARCamera(int tag, const char* name, bool f1, bool f2, bool f3, bool f4, stage::Ref* target,
                           SEL_RVActionCallback selector, bool f5, const char* extra) {
    std::string argument =
        join({name, flagText(f1), flagText(f2), flagText(f3), flagText(f4), flagText(f5), extra}, '|');
    callaction_void_callback(30, tag, argument.c_str(), target, selector);
}

void RVUtils::showChartboost(int location) { callaction_void(31, formatString("%d", location).c_str()); }

void RVUtils::showChartboost(int interval, bool force, bool always, int location) {
    // Requests refused here are not counted, so the interval does not advance while ads are
    // removed.
    if (isAdsRemoved() && !always) return;
    ++s_chartboostCounter;
    // With interval 3, two requests are only counted and the third goes out. `force` or `always`
    // sends at once and also restarts the count. Startup, resume and play button share this
    // counter, so their requests add up.
    if (s_chartboostCounter == interval || force || always) {
        showChartboost(location);
        s_chartboostCounter = 0;
    }
}

void RVUtils::showChartboostOnAppStartup(bool skip, bool force, bool always, int interval) {
    if (skip) return;
    showChartboost(interval, force, always, kRVChartboostLocationStartup);
}

void RVUtils::showChartboostOnAppResume(bool force, bool always, int interval) {
    showChartboost(interval, force, always, kRVChartboostLocationResume);
}

void RVUtils::showChartboostOnPlayButton(bool /*ignored*/, bool force, bool always, int interval) {
    // An accepted press starts the 3000 ms wait even when it leads to no ad.
    if (!canClick("playClick", 3000)) return;
    stage::UserDefault* settings = stage::UserDefault::getInstance();
    // This is tested before the flag is cleared below, so the very first play press never asks for
    // an ad. From the next accepted press on, one request is made per process, and
    // showChartboost() may still just count it.
    if (!settings->getBoolForKey("isFirstPlay", true) && s_playButtonOnce) {
        s_playButtonOnce = false;
        showChartboost(interval, force, always, kRVChartboostLocationStartup);
    }
    if (settings->getBoolForKey("isFirstPlay", true)) {
        settings->setBoolForKey("isFirstPlay", false);
        settings->flush();
    }
}

bool RVUtils::backPressed() {
    std::string answer = callaction_retstr(32, "");
    // Only the first character counts, and an empty answer means the host did not handle the key.
    return !answer.empty() && answer[0] == '1';
}

std::string RVUtils::getDeviceType() {
    // Only a non-empty answer is kept; after an empty one the host is asked again on the next
    // call.
    if (s_deviceType.empty()) s_deviceType = callaction_retstr(33, "");
    return s_deviceType;
}

bool RVUtils::isAdsVisible() { return callaction_retstr(36, "") == "Y"; }

std::string RVUtils::getTemporaryFolderPath() { return callaction_retstr(40, ""); }

void RVUtils::prepareAdsFullScreen(const char* adUnitId) {
    if (isAdsDisabled()) return;
    callaction_void(41, adUnitId);
}

void RVUtils::showAdsFullScreen() {
    if (isAdsDisabled()) return;
    callaction_void(42, "");
}

// The argument list must end with a null const char*, as in umengEvent("a", "b", nullptr), which
// sends "a,b". Without it the loop reads past the arguments.
void RVUtils::umengEvent(const char* name, ...) {
    std::string argument = text(name);
    va_list args;
    va_start(args, name);
    while (const char* field = va_arg(args, const char*)) {
        argument += ",";
        argument += field;
    }
    va_end(args);
    callaction_void(43, argument.c_str());
}

void RVUtils::umengEvent0(const char* name) { callaction_void(43, name); }

void RVUtils::umengEvent1(const char* name, const char* value) {
    callaction_void(43, join({name, value}, ',').c_str());
}

void RVUtils::talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, stage::Ref* target,
                                 SEL_RVActionCallback selector) {
    // %f writes six decimals, so 0.5 is sent as "0.500000". The flag stands fourth, between `c`
    // and `d`, not last.
    std::string argument = formatString("%f,%f,%f,%c,%f", static_cast<double>(a), static_cast<double>(b),
                                        static_cast<double>(c), flag ? '1' : '0', static_cast<double>(d));
    callaction_void_callback(45, tag, argument.c_str(), target, selector);
}

void RVUtils::talkingStopRecord() { callaction_void(46, ""); }

void RVUtils::talkingStartPlayLast(float a, int tag, stage::Ref* target, SEL_RVActionCallback selector) {
    callaction_void_callback(47, tag, formatString("%f", static_cast<double>(a)).c_str(), target, selector);
}

void RVUtils::talkingStopPlaying(bool flag) { callaction_void(48, flagText(flag)); }

void RVUtils::clearAllLocalNotifications() { callaction_void(49, ""); }

void RVUtils::addLocalNotification(const char* message, float seconds, bool flag, const char* extra) {
    std::string secondsText = formatString("%f", static_cast<double>(seconds));
    callaction_void(50, join({message, secondsText.c_str(), flagText(flag), extra}, '|').c_str());
}

bool RVUtils::isAdsReallyVisible() { return callaction_retstr(57, "") == "Y"; }

void RVUtils::showForParentDialog(const char* a, const char* b) {
    callaction_void(63, join({a, b}, '|').c_str());
}

bool RVUtils::isNetworkAvailable() { return callaction_retstr(64, "") == "Y"; }

std::string RVUtils::getPlatformStoreName() {
    if (s_platformStoreName.empty()) s_platformStoreName = callaction_retstr(78, "");
    return s_platformStoreName;
}

// Only an explicit "0" turns this off; a missing host or an empty answer counts as enabled, the
// reverse of the "Y" queries.
bool RVUtils::isMoreGameEnabled() { return callaction_retstr(79, "") != "0"; }

stage::Size RVUtils::getAdsSize(char adType) {
    std::string answer = callaction_retstr(102, std::string(1, adType).c_str());
    size_t comma = answer.find(',');
    // The comma must have at least one character on either side, which keeps the index arithmetic
    // below in range.
    if (answer.size() < 2 || comma == std::string::npos || comma == 0 || comma >= answer.size() - 1) {
        stage::log(stage::kLogDebug, kTag, "%s: %s %s", "getAdsSize", "unreadable answer", answer.c_str());
        return stage::Size();
    }
    std::string inner = answer.substr(1, answer.size() - 2);
    // Dropping the opening bracket moves the comma one place left. For "{320,50}" it goes from 4
    // to 3, the inner text is "320,50", and at scale 2 the result is 160 by 25.
    comma -= 1;
    int w = static_cast<int>(std::strtod(inner.substr(0, comma).c_str(), nullptr));
    int h = static_cast<int>(std::strtod(inner.substr(comma + 1).c_str(), nullptr));
    return stage::Size(runtime2DesignW(w), runtime2DesignH(h));
}

// ---- Time, randomness and scenes -------------------------------------------------------

long long RVUtils::millisecond() {
    int64_t micros = stage::Clock::get()->nowMicros();
    // Whole seconds and the remainder are converted apart and the fraction is cut off: 1234567
    // microseconds give 1000 + 234.567, returned as 1234.
    double ms =
        static_cast<double>(micros / 1000000) * 1000.0 + static_cast<double>(micros % 1000000) * 0.001;
    return static_cast<long long>(ms);
}

std::string RVUtils::getSystemYMDHMS() { return localTime("%Y%m%d%H%M%S"); }

std::string RVUtils::getSystemYMD() { return localTime("%Y%m%d"); }

void RVUtils::randomize() {
    // The seed has a resolution of one second, so two calls within the same second start the same
    // sequence.
    stage::Random48::shared().setSeed(static_cast<uint32_t>(stage::Clock::get()->nowMicros() / 1000000));
}

int RVUtils::randomInt(int n) {
    // Zero is caught first because the remainder below would divide by it.
    if (n == 0) return 0;
    return static_cast<int>(stage::Random48::shared().nextLong() % n);
}

void RVUtils::showScene(stage::Scene* scene, float duration) {
    if (!scene) {
        stage::log(stage::kLogDebug, kTag, "%s: %s", "showScene", "no scene");
        return;
    }
    if (duration != 0) {
        // The fade is itself a scene that wraps the new one, so the overload below installs it
        // like any other scene.
        showScene(stage::TransitionFade::create(duration, scene));
    } else {
        stage::Director::getInstance()->replaceScene(scene);
    }
}

void RVUtils::showScene(stage::TransitionFade* transition) {
    if (transition) stage::Director::getInstance()->replaceScene(transition);
}

// Accepts a click when the key is new or more than `interval` milliseconds have passed since the
// last accepted one. With 3000 and a click accepted at 1000, one at 4000 is refused and one at
// 4001 passes. A refused click leaves the stored time alone, so rapid tapping does not extend the
// wait.
bool RVUtils::canClick(const char* key, long interval) {
    long long now = millisecond();
    auto [entry, inserted] = s_clickTimes.try_emplace(text(key), now);
    if (inserted) return true;
    if (now - entry->second <= static_cast<long long>(interval)) return false;
    entry->second = now;
    return true;
}

bool RVUtils::canClick(long interval) { return canClick("_default_", interval); }

// ---- First run and device facts --------------------------------------------------------

bool RVUtils::isFirstRunAfterInstall() {
    return stage::UserDefault::getInstance()->getBoolForKey("_firstRun", true);
}

bool RVUtils::isIPhone5() {
    // The verdict is kept for the process even if the device type came back empty, so the
    // transport has to be installed before the first call. The same holds for the two performance
    // checks below.
    if (s_isIPhone5 == -2) s_isIPhone5 = getDeviceType() == "iPhone5" ? 1 : 0;
    return s_isIPhone5 == 1;
}

bool RVUtils::isSmallScreen() { return startWith(getDeviceType(), "iPhone"); }

bool RVUtils::isIosLowPerformanceDevice() {
    if (s_isIosLowPerformance == -1) {
        std::string type = getDeviceType();
        // Exact comparison: "iPhone" counts as slow, "iPhone5" does not.
        s_isIosLowPerformance = (type == "iPad1" || type == "iPhone") ? 1 : 0;
    }
    return s_isIosLowPerformance == 1;
}

bool RVUtils::isLowPerformanceDevice() {
    if (s_isLowPerformanceDevice == -2) {
        std::string type = getDeviceType();
        // Differs from the check above: "iPad1" does not count here, while any type starting with
        // "Android" does.
        s_isLowPerformanceDevice = (type == "iPhone" || startWith(type, "Android")) ? 1 : 0;
    }
    return s_isLowPerformanceDevice == 1;
}

// ---- Text ------------------------------------------------------------------------------

bool RVUtils::equals(const char* a, const char* b) { return std::strcmp(text(a), text(b)) == 0; }

bool RVUtils::startWith(const std::string& textValue, const std::string& prefix) {
    return textValue.find(prefix) == 0;
}

bool RVUtils::endWith(const std::string& textValue, const std::string& suffix) {
    size_t at = textValue.find(suffix);
    return at != std::string::npos && at + suffix.size() == textValue.size();
}

// Replaces the first occurrence only; the result tells whether there was one, which replaceAll()
// uses to end its loop.
bool RVUtils::replace(std::string& textValue, const std::string& from, const std::string& to) {
    size_t at = textValue.find(from);
    if (at == std::string::npos) return false;
    textValue.replace(at, from.size(), to);
    return true;
}

std::string RVUtils::replace(const char* textValue, const std::string& from, const std::string& to) {
    std::string copy = text(textValue);
    replace(copy, from, to);
    return copy;
}

void RVUtils::replaceAll(std::string& textValue, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loops below would not end.
    if (from.empty()) return;
    if (to.find(from) != std::string::npos) {
        // Repeating from the start would never end; replace the occurrences left to right once.
        stage::log(stage::kLogDebug, kTag, "%s: %s %s", "replaceAll", "replacement holds the pattern",
                   from.c_str());
        // The search resumes behind the inserted text: "a" to "aa" turns "aba" into "aabaa" and
        // stops.
        for (size_t at = textValue.find(from); at != std::string::npos;
             at = textValue.find(from, at + to.size())) {
            textValue.replace(at, from.size(), to);
        }
        return;
    }
    // Starting over each time also catches matches that a replacement has just formed: "ab" to "b"
    // turns "aab" into "ab" and then "b".
    while (replace(textValue, from, to)) {
    }
}

void RVUtils::stringAddInt(std::string& textValue, int n, int digits) {
    // `digits` is a minimum width: 7 with 3 digits adds "007", while 1234 is added whole.
    textValue += formatString("%0*d", digits, n);
}

std::string RVUtils::stringAddInt(const char* textValue, int n, int digits) {
    std::string copy = text(textValue);
    stringAddInt(copy, n, digits);
    return copy;
}

// Each character of `delimiters` separates on its own, and a run of them counts as one. ",a,,b,"
// gives "", "a" and "b": a leading delimiter yields an empty entry, a trailing one does not. Empty
// text gives one empty entry. Results are appended to whatever `list` holds.
void RVUtils::split(const std::string& textValue, const std::string& delimiters,
                    std::vector<std::string>& list) {
    size_t pos = 0;
    while (true) {
        size_t at = textValue.find_first_of(delimiters, pos);
        if (at == std::string::npos) {
            list.push_back(textValue.substr(pos));
            return;
        }
        list.push_back(textValue.substr(pos, at - pos));
        pos = textValue.find_first_not_of(delimiters, at);
        if (pos == std::string::npos) return;
    }
}

void RVUtils::parseIntString(const std::string& textValue, std::vector<int>& list) {
    if (textValue.empty()) return;
    // Signed positions let -1 stand for "no comma".
    const long length = static_cast<long>(textValue.size());
    auto findComma = [&](long from) -> long {
        if (from >= length) return -1;
        size_t at = textValue.find(',', static_cast<size_t>(from));
        return at == std::string::npos ? -1 : static_cast<long>(at);
    };
    // The search begins one place after the start of a field, so each field is taken to have at
    // least one character.
    long e = findComma(1);
    if (e < 0) e = length;
    long s = 0;
    while (e > 0) {
        list.push_back(toInt(textValue.substr(static_cast<size_t>(s), static_cast<size_t>(e - s))));
        long next = findComma(e + 2);
        s = e + 1;
        // With no comma left, the rest of the text is the last field. In "3,14,5" the field ends
        // are 1, 4 and 6, giving 3, 14 and 5. After a trailing comma `s` equals the length and the
        // loop ends without another entry.
        e = (s < length && next < 0) ? length : next;
    }
}

void RVUtils::parsePositionCString(const char* textValue, float& x, float& y) {
    if (!textValue) return;
    std::string s = textValue;
    size_t comma = s.find(',');
    // Without a comma `x` and `y` keep their old values, so callers should set them beforehand.
    if (comma == std::string::npos) return;
    // The first and last characters are dropped as brackets, whatever they are. "{12,34}" has its
    // comma at 3, so x is read from "12" and y from "34"; an empty part reads as 0.
    std::string xs = comma > 1 ? s.substr(1, comma - 1) : std::string();
    std::string ys = s.size() > comma + 2 ? s.substr(comma + 1, s.size() - comma - 2) : std::string();
    x = static_cast<float>(std::strtod(xs.c_str(), nullptr));
    y = static_cast<float>(std::strtod(ys.c_str(), nullptr));
}

void RVUtils::parsePositionString(const std::string& textValue, float& x, float& y) {
    parsePositionCString(textValue.c_str(), x, y);
}

stage::Color3B RVUtils::parseColorString(const std::string& textValue) {
    size_t first = textValue.find('|');
    size_t second = first == std::string::npos ? std::string::npos : textValue.find('|', first + 1);
    // Fewer than two bars gives black. "255|128|0" is read as red, green, blue; each number is cut
    // to its low eight bits, so values should lie in 0 to 255.
    if (second == std::string::npos) return stage::Color3B(0, 0, 0);
    return stage::Color3B(static_cast<uint8_t>(toInt(textValue.substr(0, first))),
                          static_cast<uint8_t>(toInt(textValue.substr(first + 1, second - first - 1))),
                          static_cast<uint8_t>(toInt(textValue.substr(second + 1))));
}

// ---- File names and files -----------------------------------------------------------

std::string RVUtils::getFilePath(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash stays on the folder part, so getFilePath() and getFileName() joined give the path
    // back.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string RVUtils::getFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int RVUtils::getFileNameNo(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A "." only in a folder name leaves the file name without an extension.
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
    // "img/007.png" gives 7. The number has to start the name, since a name such as "a7.png" reads
    // as 0.
    return toInt(path.substr(slash + 1, dot - slash - 1));
}

std::string RVUtils::removeFileSuffix(const std::string& path, const std::string& suffix) {
    std::string copy = path;
    size_t at = suffix.empty() ? std::string::npos : copy.rfind(suffix);
    size_t dot = copy.rfind('.');
    size_t slash = copy.rfind('/');
    // Acts only when the last `suffix` lies in the file name and before the last dot. Everything
    // from it up to the dot goes, so "a/hero-12.png" with "-" becomes "a/hero.png".
    if (at != std::string::npos && dot != std::string::npos && dot > at &&
        (slash == std::string::npos || slash < at)) {
        copy.erase(at, dot - at);
    }
    return copy;
}

std::string RVUtils::addFileSuffix(const std::string& path, const std::string& separator,
                                   const std::string& textValue) {
    // Removing an old suffix first keeps repeated calls from piling up: "hero-1.png" with "-" and
    // "2" becomes "hero-2.png". A path without a dot gets nothing added.
    std::string result = removeFileSuffix(path, separator);
    size_t dot = result.rfind('.');
    if (dot != std::string::npos) result.insert(dot, separator + textValue);
    return result;
}

std::string RVUtils::addFileSuffix(const std::string& path, const std::string& separator, int n) {
    return addFileSuffix(path, separator, formatString("%d", n));
}

// The caller owns the array and must pass it to deleteFileList() with the same `count`. Prefix
// "img", count 2, start 9 and 2 digits give "img09.png" and "img10.png"; longer names are cut to
// fit the buffer.
char** RVUtils::createFileList(const char* prefix, int count, int start, int digits) {
    if (count <= 0) return nullptr;
    constexpr size_t kTextSize = 100;  // at most 99 characters and the terminator
    char** list = new char*[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i) {
        list[i] = new char[kTextSize];
        std::snprintf(list[i], kTextSize, "%s%0*d.png", text(prefix), digits, start + i);
    }
    return list;
}

void RVUtils::deleteFileList(char** list, int count) {
    if (!list) return;
    for (int i = 0; i < count; ++i) delete[] list[i];
    delete[] list;
}

std::string RVUtils::createFileName(const char* prefix, int n, int digits, const char* extension) {
    // Only a null extension means ".png"; an empty one gives a name without extension. The
    // extension has to bring its own dot.
    return formatString("%s%0*d%s", text(prefix), digits, n, extension ? extension : ".png");
}

std::string RVUtils::createFileNameSuffix(const char* prefix, int a, int b, int digits) {
    return formatString("%s%0*d-%0*d.png", text(prefix), digits, a, digits, b);
}

bool RVUtils::fileExists(const char* path) {
    return path && stage::FileUtils::getInstance()->isFileExist(path);
}

std::string RVUtils::getWritableFolderPath(const char* sub) {
    std::string path = stage::FileUtils::getInstance()->getWritablePath() + text(sub);
    if (!stage::FileUtils::getInstance()->isDirectoryExist(path))
        stage::FileUtils::getInstance()->createDirectory(path);
    return path;
}

std::string RVUtils::getCachesFolderPath(const char* sub) { return getWritableFolderPath(sub); }

// Returns 0 on success, as std::remove does.
int RVUtils::deleteFile(const char* path) { return std::remove(text(path)); }

bool RVUtils::copyFile(const char* from, const char* to) {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    stage::Data data = files->getFileData(text(from));
    // An unreadable source returns before the target is touched. The whole file is held in memory
    // while copying.
    if (data.isNull()) return false;
    return files->writeFile(text(to), data.getBytes(), data.getSize(),
                            stage::FileUtils::WriteMode::kCrashSafe);
}

void RVUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& list,
                             const std::string& suffix, int sortMode) {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    // The added slash lets the writable folder itself match when it is passed without one. Folders
    // outside these places are listed by the host instead of directly.
    bool isPrivate = startWith(folder, "/data/data/") || startWith(folder + "/", files->getWritablePath());
    if (isPrivate) {
        for (const auto& entry : files->listDirectory(folder)) {
            if (entry.isDirectory || entry.name.empty() || entry.name[0] == '.') continue;
            if (entry.name.size() >= suffix.size() && entry.name.ends_with(suffix))
                list.push_back(folder + "/" + entry.name);
        }
    } else {
        std::string answer = callaction_retstr(28, (folder + "|" + suffix).c_str());
        size_t pos = 0;
        // Each name must be closed by a bar, as in "a.png|b.png|"; text after the last bar is
        // ignored and empty names are skipped.
        for (size_t bar = answer.find('|'); bar != std::string::npos; bar = answer.find('|', pos)) {
            if (bar > pos) list.push_back(folder + "/" + answer.substr(pos, bar - pos));
            pos = bar + 1;
        }
    }
    // Both modes work on the whole list, including entries it held before the call. Mode 2 only
    // reverses the order found and does not sort.
    if (sortMode == 1) std::sort(list.begin(), list.end());
    if (sortMode == 2) std::reverse(list.begin(), list.end());
}

// ---- Lists and arrays -----------------------------------------------------------------

void RVUtils::vectorToArray(const std::vector<std::string>& list, const char** out) {
    // The pointers borrow the strings' own storage, so they hold only while `list` and its strings
    // stay unchanged. `out` needs room for list.size() entries and gets no closing null.
    for (size_t i = 0; i < list.size(); ++i) out[i] = list[i].c_str();
}

void RVUtils::arrayToVector(const char* const* texts, int n, std::vector<std::string>& list) {
    for (int i = 0; i < n; ++i) list.emplace_back(text(texts[i]));
}

void RVUtils::vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool append) {
    // Without `append` the entries go in front, in their own order. `from` and `to` must be
    // different vectors, since inserting a vector's own range into itself is undefined.
    to.insert(append ? to.end() : to.begin(), from.begin(), from.end());
}

stage::Color3B** RVUtils::cloneColorArray(stage::Color3B* const* colors, int n) {
    if (!colors || n <= 0) return nullptr;
    auto** copy = new stage::Color3B*[static_cast<size_t>(n)];
    // Copies the colours themselves and keeps null entries as null, so the result is independent
    // of the source. It must go to deleteColorArray() with the same `n`.
    for (int i = 0; i < n; ++i) copy[i] = colors[i] ? new stage::Color3B(*colors[i]) : nullptr;
    return copy;
}

void RVUtils::deleteColorArray(stage::Color3B** array, int n) {
    if (!array) return;
    for (int i = 0; i < n; ++i) delete array[i];
    delete[] array;
}

std::vector<stage::Point*> RVUtils::cloneCcpArray(const std::vector<stage::Point*>& points) {
    std::vector<stage::Point*> copy;
    copy.reserve(points.size());
    // Each point is a new object owned by the returned vector's holder, who frees them with
    // clearCcpArray().
    for (const stage::Point* p : points) copy.push_back(p ? new stage::Point(*p) : nullptr);
    return copy;
}

void RVUtils::clearCcpArray(std::vector<stage::Point*>& points) {
    for (stage::Point* p : points) delete p;
    points.clear();
}

void RVUtils::releaseCcpArray(std::vector<stage::Point*>* points) {
    if (!points) return;
    clearCcpArray(*points);
    // The vector itself must have been made with new; one living on the stack belongs in
    // clearCcpArray().
    delete points;
}

// ---- Geometry --------------------------------------------------------------------------

float RVUtils::twoPointRadian(const stage::Point& p1, const stage::Point& p2) {
    float dx = p1.x - p2.x;
    float dy = p1.y - p2.y;
    // Equal heights are tested first, so two identical points give 0. The next test avoids
    // dividing by zero on a vertical line.
    if (dy == 0) return 0;
    if (dx == 0) return 1.5707964f;
    return std::atan(dy / dx);
}

float RVUtils::twoPointRadianNormal(const stage::Point& p1, const stage::Point& p2) {
    // Turns the slope angle, which cannot tell opposite directions apart, into the full direction
    // from `p2` to `p1`. With differences (1,-1) the slope is -45 degrees and becomes 315; with
    // (-1,1) it becomes 135 and with (-1,-1) 225. All of this is in radians; identical points give
    // pi.
    float r = twoPointRadian(p1, p2);
    if (p1.x > p2.x) {
        if (p1.y > p2.y) return r;
        return r < 0 ? r + 2 * kPi : r;
    }
    if (p1.y > p2.y) return r < 0 ? r + kPi : r;
    return r + kPi;
}

float RVUtils::subDegree(float a, float b) {
    // Gives the smaller angle between two directions, 0 to 180, for inputs within 0 to 360: both
    // 350 and 10 and 10 and 350 give 20.
    float d = a - b;
    if (d < -180) return d + 360;
    if (d < 0) return -d;
    if (d > 180) return 360 - d;
    return d;
}

stage::Rect RVUtils::zoomRect(stage::Rect& rect, float f) {
    // The origin moves first because it needs the old size; this keeps the centre in place. At x 0
    // and width 100, factor 2 gives x -50 and width 200. The caller's rectangle is changed as well
    // as returned.
    rect.origin.x -= rect.size.width * (f - 1) / 2;
    rect.origin.y -= rect.size.height * (f - 1) / 2;
    rect.size.width *= f;
    rect.size.height *= f;
    return rect;
}

stage::Rect RVUtils::calculateAABBInWorld(const stage::Node* node) {
    if (!node) return stage::Rect();
    stage::Rect box = node->getBoundingBox();
    if (!node->getParent()) return box;
    // A node's bounding box is in its parent's coordinates, so the parent's transform is applied,
    // not the node's own. A node without a parent is already at the top.
    return node->getParent()->getNodeToWorldTransform().apply(box);
}

stage::Rect RVUtils::combineAABBInWorld(const stage::Rect& rect, const stage::Node* node) {
    if (!node) return rect;
    return rect.unionWithRect(calculateAABBInWorld(node));
}

stage::Rect RVUtils::combineAABBInWorld(const stage::Node* node, ...) {
    if (!node) return stage::Rect();
    stage::Rect result = calculateAABBInWorld(node);
    va_list args;
    va_start(args, node);
    // The list must end with a null node pointer; the loop has no other way to know where it
    // stops.
    while (const stage::Node* next = va_arg(args, const stage::Node*))
        result = combineAABBInWorld(result, next);
    va_end(args);
    return result;
}

void RVUtils::setNodeAnchorPoint(stage::Node* node, const stage::Point& anchor) {
    if (!node) return;
    const stage::Point& old = node->getAnchorPoint();
    const stage::Size& size = node->getContentSize();
    stage::Point position = node->getPosition();
    // Moves the position by the anchor's shift so that the picture stays where it was. Anchor 0 to
    // 0.5 at width 100 and scale 2 adds 100. This is done before the new anchor is set, because
    // `old` may refer to the node's live value.
    position.x -= (old.x - anchor.x) * size.width * node->getScaleX();
    position.y -= (old.y - anchor.y) * size.height * node->getScaleY();
    node->setAnchorPoint(anchor);
    node->setPosition(position);
}

bool RVUtils::isVisibleInParent(const stage::Node* node) {
    for (const stage::Node* n = node; n; n = n->getParent()) {
        // One hidden ancestor is enough to hide the node; a null node counts as not visible.
        if (!n->isVisible()) return false;
    }
    return node != nullptr;
}

// ---- Bezier path lists --------------------------------------------------------------------

std::vector<RVBezierCurve> RVUtils::readBezierPathPlist(const char* path, bool closed) {
    stage::ValueMap root = stage::PropertyList::dictionaryFromFile(text(path));
    const stage::Value* pointsValue = root.find("points");
    const stage::Value* curvesValue = root.find("curves");
    auto invalid = [&](const char* why) {
        stage::log(stage::kLogWarn, kTag, "%s: %s %s", "readBezierActionPlist", why, text(path));
        return std::vector<RVBezierCurve>();
    };
    if (!pointsValue || pointsValue->getType() != stage::Value::Type::kArray || !curvesValue ||
        curvesValue->getType() != stage::Value::Type::kArray) {
        return invalid("missing points or curves in");
    }
    // Entry i: P (on the path), Q (incoming control), R (outgoing control).
    std::vector<std::array<stage::Point, 3>> points;
    for (const stage::Value& entry : pointsValue->asValueVector()) {
        std::array<stage::Point, 3> pqr;
        if (!parseBezierPoint(entry.asString(), pqr.data())) return invalid("unreadable point in");
        points.push_back(pqr);
    }
    const int count = static_cast<int>(points.size());
    std::vector<RVBezierCurve> curves;
    for (const stage::Value& entry : curvesValue->asValueVector()) {
        std::vector<int> indices;
        parseIntString(entry.asString(), indices);
        // The first index only names the starting point, so 0 is allowed here but not for the ones
        // after it.
        if (indices.empty() || indices[0] < 0 || indices[0] >= count)
            return invalid("curve index out of range in");
        RVBezierCurve curve;
        curve.start = points[static_cast<size_t>(indices[0])][0];
        for (size_t j = 1; j < indices.size(); ++j) {
            int k = indices[j];
            // Index k stands for the piece from point k-1 to point k, hence the lower limit of 1.
            // Any bad index rejects the whole file, not just this curve.
            if (k < 1 || k >= count) return invalid("curve index out of range in");
            const auto& before = points[static_cast<size_t>(k - 1)];
            const auto& at = points[static_cast<size_t>(k)];
            // Takes the outgoing control of the point before, then the incoming control and
            // position of this one. "0,1,2" starts at P0 and gives {R0,Q1,P1} and {R1,Q2,P2}.
            curve.segments.push_back({before[2], at[1], at[0]});
        }
        if (closed && !curve.segments.empty()) {
            // Closing replaces the last segment instead of adding one: it now uses the outgoing
            // control of the file's last point and ends at its first point. The index list
            // therefore has to include an entry for it.
            curve.segments.back() = {points.back()[2], points.front()[1], points.front()[0]};
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::vector<stage::Vector<stage::FiniteTimeAction*>> RVUtils::readBezierActionPlist(const char* path,
                                                                                    float duration,
                                                                                    bool closed) {
    std::vector<stage::Vector<stage::FiniteTimeAction*>> result;
    for (const RVBezierCurve& curve : readBezierPathPlist(path, closed)) {
        stage::Vector<stage::FiniteTimeAction*> actions;
        // Puts the node on the start at once, since each following curve begins where the node
        // stands.
        actions.pushBack(stage::Place::create(curve.start));
        for (const RVBezierSegment& segment : curve.segments) {
            actions.pushBack(
                stage::BezierTo::create(duration, {segment.control1, segment.control2, segment.end}));
        }
        result.push_back(std::move(actions));
    }
    return result;
}

// ---- Process-wide state ------------------------------------------------------------------

void RVUtils::resetStateForTests() {
    rv_callback_tag = 0;
    rv_callback_action = 0;
    // The timer is left alone, as its reference is held for the whole process; with the slot empty
    // a late tick delivers nothing.
    rv_callback_value.reset();
    last_callback_target = nullptr;
    last_callback_selector = nullptr;
    s_started = false;
    s_adsDisabled = false;
    s_chartboostCounter = 0;
    s_playButtonOnce = true;
    s_platformStoreName.clear();
    s_isIosLowPerformance = -1;
    s_clickTimes.clear();
    // The flags derived from the device type are reset along with it, or they would keep answering
    // for the previous device.
    s_deviceType.clear();
    s_isIPhone5 = -2;
    s_isLowPerformanceDevice = -2;
    s_bgMusicMute = -1;
    s_effectMute = -1;
    s_volume0Mute = true;
    s_bgMusicVolume = 1.0f;
    s_bgMusicChanged = true;
    s_bgMusicIsPlaying = false;
    s_currentBGMusic.clear();
    s_effectKeyVector.clear();
    s_effectVector.clear();
    s_isCaptureScreen = false;
    releaseLastScreenShot();
}
