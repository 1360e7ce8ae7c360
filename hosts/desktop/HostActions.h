// The desktop answers to the game's numbered bridge actions: what a desktop
// user would expect of each (dialogs in a message box or by policy, the photo
// album as a folder under the user's Pictures, mail saved as a numbered
// message file that never replaces an earlier one, links (the award page
// too) through the desktop's opener, the camera screen as the photo frame
// composed over a picture), and "not available" for ads, cross-promotion,
// ratings, voice recording and networking, without any network use. Every
// action received is logged on one line ("host action CODE tag TAG: ARG").
// With a gate function set, a link or a mail waits for a grown-up to pass the
// gate; a closed gate opens nothing, and a HostActions that goes away first
// drops what was waiting. Main (game) thread only.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostOptions.h"

namespace varnelle::desktop {

struct HostFolders {
    /// The photo album's parent (the user's Pictures folder).
    std::string pictures;
    /// Temporary files (screenshots to share, composed photos); ends with "/".
    std::string temporary;
    /// Saved mail messages.
    std::string mail;
    /// Pictures the game shares to a social page (the desktop keeps them).
    std::string shared;
};

class HostActions {
public:
    /// Shows a dialog with the buttons given ("OK" alone, or "Yes" and "No")
    /// and returns the index of the button pressed.
    using DialogFunction =
        std::function<int(const std::string& title, const std::string& message, bool yesNo)>;
    /// Sends a late answer into the library (the transport's answer()).
    using AnswerFunction = std::function<void(int tag, const std::string& value, int action)>;
    /// Opens a link with the desktop's opener; false when it could not.
    using OpenFunction = std::function<bool(const std::string& url)>;
    /// Lists the file names in an asset folder that end with a suffix.
    using AssetListFunction =
        std::function<std::vector<std::string>(const std::string& folder, const std::string& suffix)>;
    /// Asks a grown-up first; calls its argument once, with true when they agreed.
    using GateFunction = std::function<void(std::function<void(bool passed)>)>;

    /// The message a kiosk answers links and mail with ("title|message").
    static constexpr const char* kNotAvailableText = "Not available|This is not available here.";

    HostActions(const HostOptions& options, HostFolders folders);

    void setDialogFunction(DialogFunction f) { dialog_ = std::move(f); }
    void setAnswerFunction(AnswerFunction f) { answer_ = std::move(f); }
    void setOpenFunction(OpenFunction f) { open_ = std::move(f); }
    void setAssetListFunction(AssetListFunction f) { listAssets_ = std::move(f); }
    /// Puts a gate in front of links (action 1) and mail (action 2); none: they act at once.
    void setGateFunction(GateFunction f) { gate_ = std::move(f); }
    /// How dialogs are answered from now on (scripts change it mid-run).
    void setAnswerPolicy(DialogAnswer answer) { options_.answer = answer; }
    /// The bundled picture the camera uses when no --photo was given.
    void setSamplePhoto(const std::string& path) { samplePhoto_ = path; }

    /// A "send" or "reply" action (tag -1 for sends).
    void onSend(int action, int tag, const std::string& argument, bool withCallback);
    /// An "ask" action; returns the answer text.
    std::string onAsk(int action, const std::string& argument);

    /// The last line written for an action (for tests and the script log).
    const std::string& lastLine() const { return lastLine_; }
    /// Files written for the last mail, social upload and camera actions.
    const std::string& lastMailFile() const { return lastMailFile_; }
    const std::string& lastSharedFile() const { return lastSharedFile_; }
    const std::string& lastCameraFile() const { return lastCameraFile_; }

private:
    int askDialog(const std::string& message, bool yesNo);
    /// Runs `act` now, or once the gate is passed; a closed gate logs one line.
    void behindGate(const std::string& what, std::function<void()> act);
    void openLink(const std::string& url);
    void saveMail(const std::string& argument);
    /// A social upload ("app id|picture|text"): the picture is kept as the
    /// next free shared-N file of the shared folder.
    void keepSharedPicture(const std::string& argument);
    /// Makes the next free `stem`-N`extension` in `folder` (never over a file
    /// that exists, also one another copy of the program makes at the same
    /// moment), counting on from `counter`; null when none can be made.
    static FILE* createNextFree(const std::string& folder, const std::string& stem,
                                const std::string& extension, int& counter, std::string& path);
    /// The photo over the frame at `framePath` (or the temporary folder's
    /// photo_frame.png); the picture's path, or empty.
    std::string composeCameraPicture(const std::string& framePath);
    std::string albumFolder(const std::string& subfolder);
    void report(const std::string& line);

    HostOptions options_;
    HostFolders folders_;
    DialogFunction dialog_;
    AnswerFunction answer_;
    OpenFunction open_;
    AssetListFunction listAssets_;
    GateFunction gate_;
    /// Lives as long as this object; what waits for the gate holds it weakly.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string samplePhoto_;
    std::string lastLine_;
    std::string lastMailFile_;
    std::string lastSharedFile_;
    std::string lastCameraFile_;
    int mailCount_ = 0;  // the last mail number tried
    int sharedCount_ = 0;
    int cameraCount_ = 0;
};

/// Splits "title|message" at the first bar; a text without one is all message.
void splitDialogText(const std::string& text, std::string& title, std::string& message);

/// The text with line breaks between words so that no line is longer than
/// `width` characters (a longer word keeps a line of its own); its own line
/// breaks stay. Message boxes that do not wrap show it whole.
std::string wrapDialogText(const std::string& text, size_t width);

}  // namespace varnelle::desktop
