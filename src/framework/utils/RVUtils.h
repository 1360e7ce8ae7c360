// RVUtils: static members only. The host bridge (numbered actions with one
// argument text, sent through the installed RVBridgeTransport; late answers
// copied into a single pending slot and delivered to the one handler slot by
// RVUtilsTimer at the next scheduler tick), the named wrappers of every
// action, the coordinate conversions for host-placed views, and the small
// services every part leans on: the millisecond clock (stage::Clock), the
// click throttle, first-run keys, device facts, text and file-name rules,
// files and folders, lists, geometry and Bezier path lists.
//
// Sound (RVUtilsSound.cpp): two stored switches ("isBGMusicMute",
// "isEffectMute"), the music the game wants so that it can be restarted after
// a mute or a pause, and the effect catalogue addressed by short keys. In
// volume-zero mode (the default) muted sound runs at volume 0; otherwise
// muted music is paused and muted effects are not started. Everything goes
// through stage::AudioEngine::get().
//
// Capture (RVUtilsCapture.cpp): exactly one last screenshot, either an image
// rendered from part of the scene (one reference held here, its texture in
// the texture cache under "_K_RV_SC") or a picture file (cached under its full
// path); saving it as PNG or JPEG, to the temporary folder or the album.
//
// Private folders: getFolderFiles reads a folder directly when it lies under
// "/data/data/" (the Android rule) or under the writable folder of
// stage::FileUtils (the desktop's private folder); every other folder is a
// packaged asset folder that the host lists (action 28).
//
// All of it is process-wide state touched on the main (game) thread only; the
// host must call the incoming entry points on that thread too.
#pragma once

#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Handlers.h"
#include "stage/base/Ref.h"
#include "stage/base/Vector.h"

namespace stage {
class FiniteTimeAction;
class Image;
class Node;
class RenderTexture;
class Scene;
class Texture2D;
class TransitionFade;
}  // namespace stage

/// The handler of a host answer: (tag, value). The value is valid only during the call.
using SEL_RVActionCallback = void (stage::Ref::*)(int tag, const char* value);
#define rvcallback_selector(method) STAGE_SELECTOR(::SEL_RVActionCallback, method)

/// Where the host puts a view, per axis.
enum RVAlignment {
    kRVAlignmentCenter = 0,      ///< follows the game's letterboxed view
    kRVAlignmentLeftBottom = 1,  ///< the left (x) or bottom (y) edge of the screen
    kRVAlignmentRightTop = 2,    ///< the right (x) or top (y) edge of the screen
};

/// The place at which a full-screen interstitial is asked for (sent as a decimal number).
enum RVChartboostLocation {
    kRVChartboostLocationDefault = 0,
    kRVChartboostLocationStartup = 1,
    kRVChartboostLocationResume = 2,
};

/// One segment of a Bezier path: a move to `end` with two control points.
struct RVBezierSegment {
    stage::Point control1;
    stage::Point control2;
    stage::Point end;
};

/// One curve of a Bezier path list: a start and its segments in order.
struct RVBezierCurve {
    stage::Point start;
    std::vector<RVBezierSegment> segments;
};

class RVUtils {
public:
    RVUtils() = delete;

    // ---- Outgoing primitives -------------------------------------------------
    /// Sends `action` with `argument` (null: empty); no answer. Code 31 is
    /// dropped while ads are disabled.
    static void callaction_void(int action, const char* argument);
    /// Sends `action` with `tag`; the host's answer with the same tag is
    /// delivered to target->*selector on the next frame. Replaces the single
    /// handler slot (target not retained; a null target means nobody waits).
    static void callaction_void_callback(int action, int tag, const char* argument, stage::Ref* target,
                                         SEL_RVActionCallback selector);
    /// Asks the host and blocks until it answers; empty when the host has no answer method.
    static std::string callaction_retstr(int action, const char* argument);

    // ---- Incoming entry points (the logic of the exported JNI functions) -----
    /// The host's callback(tag, value, action): tag 15 frees unused textures,
    /// action 56 posts a notification, 54/55 pause/resume the audio, anything
    /// else becomes the pending answer for the handler slot.
    static void onHostCallback(int tag, const char* value, int action);
    /// The host's synchronous question: 39 gives "1"/"0" (ads switched off), others "".
    static std::string onHostActionRetString(int action);
    /// Empties the handler slot when it holds `target` (a target going away calls this).
    static void cancelActionCallback(stage::Ref* target);

    // ---- Life cycle and switches --------------------------------------------
    /// Marks the bridge as started and updates the first-run keys.
    static void start();
    static bool isStarted();
    static void setAdsDisabled(bool disabled);
    static bool isAdsDisabled();
    /// True exactly when ads are switched off.
    static bool isAdsRemoved();

    // ---- Coordinates for host-placed views (GL view's current scale and viewport)
    static int design2RuntimeX(int x, RVAlignment alignment);
    static int design2RuntimeY(int y, RVAlignment alignment);
    static int design2RuntimeW(int w);
    static int design2RuntimeH(int h);
    static float runtime2DesignW(int w);
    static float runtime2DesignH(int h);

    // ---- Named actions (code in brackets) ------------------------------------
    static void openURL(const char* url);  // 1
    static void sendEMail(const char* to, const char* subject, const char* body,
                          const char* attachment);  // 2
    static void showMessageYesNo(const char* message, int tag, stage::Ref* target,
                                 SEL_RVActionCallback selector);  // 3
    /// Tag -1, no handler (empties the handler slot).
    static void showMessage(const char* message);  // 7
    static void showMessage(const char* message, int tag, stage::Ref* target,
                            SEL_RVActionCallback selector);                                       // 7
    static void facebookUploadPhoto(const char* imagePath, const char* text, const char* appId);  // 8
    /// Ends the director when the bridge was not started; nothing while ads are disabled.
    static void showAds(const char* adUnitId, char adType, int x, int y, int w, int h, RVAlignment alignment,
                        const stage::Point& offset);  // 12
    static void hideAds();                            // 13
    static void showMoreGameButton(int x, int y, int w, int h, const char* a, const char* b,
                                   RVAlignment alignment, char kind);  // 19
    static void hideMoreGameButton();                                  // 20
    /// Ends the director when the bridge was not started.
    static void updateMoreGameData(const char* text, bool flag, const char* appKey);  // 21
    static void callRating(bool prompt, const char* title, const char* message, const char* link, bool flag);
    static void checkRatingOnStartup(const char* title, const char* message, const char* link,
                                     bool flag);                                                       // 22
    static void promptForRating(const char* title, const char* message, const char* link, bool flag);  // 23
    static void setMoreGameFolder(const char* folder);                                                 // 24
    static void showMoreGameDialog(const char* appKey, const char* link);                              // 25
    static void showAwardDialog(const char* appKey, const char* url);                                  // 29
    static void showARCamera(int tag, const char* name, bool f1, bool f2, bool f3, bool f4,
                             stage::Ref* target, SEL_RVActionCallback selector, bool f5,
                             const char* extra);  // 30
    static void showChartboost(int location);     // 31
    /// Sends 31 on every `interval`-th call, or at once with `force` or `always`.
    static void showChartboost(int interval, bool force, bool always, int location);
    static void showChartboostOnAppStartup(bool skip, bool force, bool always, int interval);
    static void showChartboostOnAppResume(bool force, bool always, int interval);
    /// Never on the very first play after installation; at most once per process.
    static void showChartboostOnPlayButton(bool ignored, bool force, bool always, int interval);
    static bool backPressed();                               // 32
    static std::string getDeviceType();                      // 33
    static bool isAdsVisible();                              // 36
    static std::string getTemporaryFolderPath();             // 40
    static void prepareAdsFullScreen(const char* adUnitId);  // 41
    static void showAdsFullScreen();                         // 42
    /// `name` then each further text up to a null one.
    static void umengEvent(const char* name, ...);  // 43
    static void umengEvent0(const char* name);
    static void umengEvent1(const char* name, const char* value);
    static void talkingStartRecord(float a, float b, float c, bool flag, float d, int tag, stage::Ref* target,
                                   SEL_RVActionCallback selector);  // 45
    static void talkingStopRecord();                                // 46
    static void talkingStartPlayLast(float a, int tag, stage::Ref* target,
                                     SEL_RVActionCallback selector);                                     // 47
    static void talkingStopPlaying(bool flag);                                                           // 48
    static void clearAllLocalNotifications();                                                            // 49
    static void addLocalNotification(const char* message, float seconds, bool flag, const char* extra);  // 50
    static bool isAdsReallyVisible();                                                                    // 57
    static void showForParentDialog(const char* a, const char* b);                                       // 63
    static bool isNetworkAvailable();                                                                    // 64
    static std::string getPlatformStoreName();                                                           // 78
    static bool isMoreGameEnabled();                                                                     // 79
    /// The host's "{w,h}" in pixels, in design units.
    static stage::Size getAdsSize(char adType);  // 102

    // ---- Time, randomness and scenes -----------------------------------------
    /// Milliseconds of stage::Clock since 1970.
    static long long millisecond();
    /// Local time "%Y%m%d%H%M%S" and "%Y%m%d" of stage::Clock.
    static std::string getSystemYMDHMS();
    static std::string getSystemYMD();
    /// Seeds the process-wide 48-bit generator with the current time in seconds.
    static void randomize();
    /// The generator's next value modulo n; 0 when n is 0.
    static int randomInt(int n);
    /// Replaces the running scene, through a fade of `duration` seconds when not 0.
    static void showScene(stage::Scene* scene, float duration);
    static void showScene(stage::TransitionFade* transition);
    /// False when the last accepted click of `key` is at most `interval` ms ago.
    static bool canClick(const char* key, long interval);
    static bool canClick(long interval);

    // ---- First run and device facts -----------------------------------------
    static bool isFirstRunAfterInstall();
    static bool isIPhone5();
    static bool isSmallScreen();
    static bool isIosLowPerformanceDevice();
    static bool isLowPerformanceDevice();
    /// Always 0 on purpose: no host reports its system version, so nothing may branch on one.
    static int getDeviceOSVersion() { return 0; }
    /// Always true on purpose: every screen counts as high-density, whatever the host.
    static bool isIosRetina() { return true; }

    // ---- Text (byte strings; "find" is the first occurrence) ---------------
    static bool equals(const std::string& a, const std::string& b) { return a == b; }
    static bool equals(const char* a, const char* b);
    static bool startWith(const std::string& text, const std::string& prefix);
    /// The first occurrence of `suffix` ends exactly at the end of `text`.
    static bool endWith(const std::string& text, const std::string& suffix);
    static bool replace(std::string& text, const std::string& from, const std::string& to);
    static std::string replace(const char* text, const std::string& from, const std::string& to);
    /// Replaces until no occurrence is left. An empty `from` changes nothing;
    /// a `to` holding `from` (which would never end) replaces in one forward pass.
    static void replaceAll(std::string& text, const std::string& from, const std::string& to);
    static void stringAddInt(std::string& text, int n, int digits);
    static std::string stringAddInt(const char* text, int n, int digits);
    /// Appends the pieces of `text` cut at any character of `delimiters`.
    static void split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list);
    /// Appends the integers of a comma-separated list.
    static void parseIntString(const std::string& text, std::vector<int>& list);
    /// "{x,y}": the first and last characters are skipped; no comma leaves x and y.
    static void parsePositionCString(const char* text, float& x, float& y);
    static void parsePositionString(const std::string& text, float& x, float& y);
    /// "r|g|b", each truncated to a byte; black when a "|" is missing.
    static stage::Color3B parseColorString(const std::string& text);

    // ---- File names and files -----------------------------------------------
    static std::string getFilePath(const std::string& path);
    static std::string getFileName(const std::string& path);
    /// The number of the file name without its extension; -1 without "/" or ".".
    static int getFileNameNo(const std::string& path);
    static std::string removeFileSuffix(const std::string& path, const std::string& suffix);
    static std::string addFileSuffix(const std::string& path, const std::string& separator,
                                     const std::string& text);
    static std::string addFileSuffix(const std::string& path, const std::string& separator, int n);
    /// `count` texts of at most 99 characters, freed with deleteFileList.
    static char** createFileList(const char* prefix, int count, int start, int digits);
    static void deleteFileList(char** list, int count);
    /// prefix + n zero-padded to `digits` + extension (".png" when null).
    static std::string createFileName(const char* prefix, int n, int digits, const char* extension = nullptr);
    static std::string createFileNameSuffix(const char* prefix, int a, int b, int digits);
    static bool fileExists(const char* path);
    /// The writable folder (+ sub), created (0755) when missing.
    static std::string getWritableFolderPath(const char* sub = nullptr);
    static std::string getCachesFolderPath(const char* sub = nullptr);
    /// The C library's remove() result.
    static int deleteFile(const char* path);
    /// Copies the whole file; false, and nothing written, when `from` cannot be read.
    static bool copyFile(const char* from, const char* to);
    /// Appends folder + "/" + name for each file; sortMode 1 sorts, 2 reverses the whole list.
    static void getFolderFiles(const std::string& folder, std::vector<std::string>& list,
                               const std::string& suffix, int sortMode);

    // ---- Lists and arrays ----------------------------------------------------
    /// Pointers into the list's texts, valid while the list lives unchanged.
    static void vectorToArray(const std::vector<std::string>& list, const char** out);
    static void arrayToVector(const char* const* texts, int n, std::vector<std::string>& list);
    /// Appends `from` to `to`, or inserts it in order before `to`'s first element.
    static void vectorCopy(const std::vector<std::string>& from, std::vector<std::string>& to, bool append);
    static stage::Color3B** cloneColorArray(stage::Color3B* const* colors, int n);
    static void deleteColorArray(stage::Color3B** array, int n);
    static std::vector<stage::Point*> cloneCcpArray(const std::vector<stage::Point*>& points);
    static void clearCcpArray(std::vector<stage::Point*>& points);
    /// Frees the points and the list made by new.
    static void releaseCcpArray(std::vector<stage::Point*>* points);

    // ---- Geometry -------------------------------------------------------------
    static float radianToDegree(float r) { return r * 57.295776f; }
    static float degreeToRadian(float d) { return d * 0.017453292f; }
    /// atan(dy / dx) of p1 - p2; 0 when dy is 0, pi/2 when dx is 0.
    static float twoPointRadian(const stage::Point& p1, const stage::Point& p2);
    /// The direction from p2 to p1 in [0, 2 pi); pi for equal points.
    static float twoPointRadianNormal(const stage::Point& p1, const stage::Point& p2);
    /// The unsigned difference of two angles in degrees.
    static float subDegree(float a, float b);
    static void ccpAdd(stage::Point& p, const stage::Point& q) { p += q; }
    static stage::Rect zoomRect(stage::Rect& rect, float f);
    static stage::Rect calculateAABBInWorld(const stage::Node* node);
    static stage::Rect combineAABBInWorld(const stage::Rect& rect, const stage::Node* node);
    /// The union of the world boxes of a null-terminated list of nodes.
    static stage::Rect combineAABBInWorld(const stage::Node* node, ...);
    /// Changes the anchor without moving the node on screen (rotation ignored).
    static void setNodeAnchorPoint(stage::Node* node, const stage::Point& anchor);
    static bool isVisibleInParent(const stage::Node* node);

    // ---- Bezier path lists -----------------------------------------------------
    /// The curves of a property list with "points" and "curves"; empty (and a
    /// log line) when the file breaks the rules.
    static std::vector<RVBezierCurve> readBezierPathPlist(const char* path, bool closed);
    /// One action list per curve (a placement, then one Bezier move of
    /// `duration` per segment), in file order; empty on bad data.
    static std::vector<stage::Vector<stage::FiniteTimeAction*>> readBezierActionPlist(const char* path,
                                                                                      float duration,
                                                                                      bool closed);

    // ---- Sound and music (RVUtilsSound.cpp) ---------------------------------
    /// The stored switches, read (default 0) on first use; true only for state 1.
    static bool getIsBGMusicMute();
    static bool getIsEffectMute();
    /// Stores and flushes the switch when it changes, then mutes or unmutes
    /// what is playing (volume 0 / the remembered volume, or pause / resume or
    /// restart).
    static void setIsBGMusicMute(bool mute);
    static void setIsEffectMute(bool mute);
    /// Switches volume-zero mode; nothing else changes at once.
    static void setVolume0ToMute(bool volume0);

    /// Makes `path` the wanted music and starts it looping (at volume 0 while
    /// muted in volume-zero mode; not at all while muted otherwise).
    static void playBackgroundMusic(const char* path);
    /// Stops the music (its data stays loaded); no music is wanted afterwards.
    static void stopBackgroundMusic();
    /// Remembers `volume` (0..1) and passes it on unless muted in volume-zero mode.
    static void setBackgroundMusicVolume(float volume);
    /// The volume the game asked for (not what the engine plays at while muted).
    static float getBackgroundMusicVolume();
    /// Going to the background: stops (not pauses) the music and all effects,
    /// unless music is muted; the wanted music is kept for resumeMusic.
    static void pauseMusic();
    /// Coming back: restarts the wanted music from its beginning unless muted.
    static void resumeMusic();
    /// Plain pass-through to the audio engine; no state read or changed.
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();

    /// Appends to the catalogue and preloads `path`; duplicates are allowed.
    static void addEffect(const char* key, const char* path);
    /// Under the key of the path: its name between the last "/" and the last ".".
    static void addEffect(const char* path);
    /// Adds only when the key of the path is not in the catalogue yet.
    static void addEffectOnce(const char* path);
    /// The key of an effect path (see addEffect).
    static std::string effectKeyOfPath(const char* path);
    /// The first entry with exactly this key, or -1.
    static int getEffectIndexByKey(const char* key);
    /// The engine's effect id, or kNoEffect when nothing was started (unknown
    /// key, index out of range, or muted outside volume-zero mode).
    static unsigned int playEffect(const char* key, bool loop = false);
    static unsigned int playEffectByIndex(int index, bool loop = false);
    /// As playEffect, ignoring the effect mute.
    static unsigned int playEffectForce(const char* key, bool loop = false);
    static unsigned int playEffectForceByIndex(int index, bool loop = false);
    static void stopEffect(unsigned int id);
    static void stopAllEffect();
    /// Unloads one preloaded effect (its catalogue entry stays).
    static void releaseEffect(const char* path);
    /// Unloads every catalogued effect and empties the catalogue.
    static void clearEffect();

    static constexpr unsigned int kNoEffect = 0xFFFFFFFFu;

    // ---- Screen capture and album (RVUtilsCapture.cpp) ------------------------
    /// Draws `node` (its whole visit) into a new image of `area` (in the
    /// node's parent space; width 0: the visible rectangle), in device pixels
    /// when `toDevicePixels` (the GL view's scale), and makes it the last
    /// screenshot. The node's scale, position and anchor are restored. Returns
    /// the cached texture (not retained for the caller), or null (one log
    /// line, the previous screenshot kept) for a null node or an empty area.
    static stage::Texture2D* captureScreen(stage::Node* node, const stage::Rect& area, bool toDevicePixels);
    static stage::Texture2D* captureScreen(stage::Node* node, bool toDevicePixels);
    /// The render texture's current pixels become the last screenshot.
    static stage::Texture2D* captureScreenFromRender(stage::RenderTexture* renderTexture);
    /// A picture file becomes the last screenshot; its texture, or null when it does not load.
    static stage::Texture2D* captureScreenFromFile(const char* path);
    /// Forgets the last screenshot and removes its texture from the cache.
    static void releaseLastScreenShot();
    /// Null when nothing is held.
    static stage::Texture2D* getLastScreenShotTexture();
    /// The rendered image (owned here; premultiplied, rows top-down), or null
    /// when the last screenshot is a file or there is none.
    static stage::Image* getLastScreenShotImage();
    /// Saves to an absolute `path`; the format follows its extension. `jpeg`
    /// drops alpha (and turns a PNG file screenshot into the path's format);
    /// `unblendAlpha` undoes premultiplied alpha in what is written (the held
    /// image stays premultiplied). False when nothing is held or writing failed.
    static bool saveLastScreenShot(const char* path, bool jpeg, bool unblendAlpha);
    /// Saves as "screenshot.jpg" or ".png" in the host's temporary folder
    /// (action 40), overwriting the previous one; the path, or empty on failure.
    static std::string saveLastScreenShot(bool jpeg, bool unblendAlpha);
    /// Saves into the host's album folder (action 5) as prefix + local time
    /// "%Y%m%d%H%M%S" + ".jpg"/".png", then announces the file (action 17)
    /// and shows the success message. When the host names no folder or the
    /// save fails (nothing held, a full disk): one log line, no announcement,
    /// and a message that the picture could not be added. A rendered
    /// screenshot is written off the frame: the announcement and the message
    /// come on the main thread in a later frame, once the file is written
    /// (RVScreenshotWriter::finishAll delivers them at once).
    static void saveLastScreenShotToSystemAlbum(const char* prefix, bool jpeg, bool unblendAlpha);

    /// True only while captureScreen draws: clipping nodes skip their
    /// screen-space clipping then.
    static bool s_isCaptureScreen;

    // ---- Process-wide state ------------------------------------------------------
    static std::string s_deviceType;
    static int s_isIPhone5;               // -2 until computed
    static int s_isLowPerformanceDevice;  // -2 until computed

    // Sound state (see the sound functions above).
    static int s_bgMusicMute;        // -1 not read yet, 0 on, 1 muted
    static int s_effectMute;         // -1 not read yet, 0 on, 1 muted
    static bool s_volume0Mute;       // volume-zero mode
    static float s_bgMusicVolume;    // the volume the game asked for
    static bool s_bgMusicChanged;    // unmuting restarts rather than resumes
    static bool s_bgMusicIsPlaying;  // the game wants music now
    static std::string s_currentBGMusic;
    static std::vector<std::string> s_effectKeyVector;  // parallel to s_effectVector
    static std::vector<std::string> s_effectVector;     // effect paths

    /// Back to the state of a new process (tests): slots, flags, caches, counters, throttle table,
    /// sound state and catalogue; the last screenshot is released.
    static void resetStateForTests();

private:
    friend class RVUtilsTimer;
    /// Hands the pending answer to the handler slot (RVUtilsTimer, next frame).
    static void deliverPendingAnswer();
    /// The library's own handling of a host answer (54/55: audio); true when consumed.
    static bool handleActionCallback(int action);
};
