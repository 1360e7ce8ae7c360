/*
 * Carries out the numbered requests of the game on a desktop machine. onSend handles requests that
 * need no immediate result, and sends any late answer through answer_ with the tag it was given;
 * onAsk returns its answer directly. Links, mail and social uploads pass through behindGate, which
 * may run them later. Results are saved as files in the folders given at construction, and their
 * paths are kept for the lastMailFile, lastSharedFile and lastCameraFile getters.
 */
#include "HostActions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/services/Base64.h"

namespace varnelle::desktop {

namespace {

const char* const kTag = "DesktopHost";
/// The version name, as a phone host answers it (the game adds its own words around it).
const char* const kVersionName = "1.0";
/// Mail files are numbered; a run never writes over one an earlier run saved.
constexpr int kMaxFileNumber = 1000000;  // of mail-N and shared-N files

// The result has at least one field, even for an empty text, so callers may use front(), back()
// and [0] without a check. Empty fields are kept: "a||b" gives three, and a bar at the end adds an
// empty last one.
std::vector<std::string> splitBars(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

/// A folder name from the game kept to one plain path component.
std::string safeComponent(const std::string& name) {
    std::string out;
    for (char c : name) {
        // The cast is needed because isalnum is undefined for negative char values. Dots and
        // slashes become underscores, so "../x" turns into "___x" and cannot lead out of the album
        // folder.
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ' ';
        out += plain ? c : '_';
    }
    // A name with nothing left but underscores and spaces, such as "..", counts as no name, and
    // albumFolder then uses the album itself.
    if (out.find_first_not_of("_ ") == std::string::npos) return std::string();
    return out;
}

/// Mail lines end in CR LF; the game's texts break lines with LF alone.
std::string mailLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A line feed that already follows a carriage return is left alone, so text with CR LF
        // endings does not get a second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

/// The attachment's type by its extension, so that a mail program shows the picture.
std::string attachmentType(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
    if (extension == ".png") return "image/png";
    return "application/octet-stream";
}

bool ensureFolder(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // The result of create_directories is not used, because it also returns false when the folder
    // already exists. What counts is that a directory is there afterwards.
    return std::filesystem::is_directory(path, error);
}

/// Straight alpha "over": the frame (top) onto the photo (bottom), both
/// premultiplied RGBA of the same size.
void composeOver(stage::Image& bottom, const stage::Image& top) {
    // The loop runs over the size of the bottom image and steps through both buffers together,
    // four bytes a pixel, so the top image must not be smaller.
    uint8_t* dst = bottom.getData();
    const uint8_t* src = top.getData();
    size_t count = static_cast<size_t>(bottom.getWidth()) * static_cast<size_t>(bottom.getHeight());
    for (size_t i = 0; i < count; ++i, dst += 4, src += 4) {
        unsigned inverse = 255u - src[3];
        for (int c = 0; c < 4; ++c) {
            // Adding 127 rounds to the nearest value. With a top value of 100, alpha 128 and 200
            // below, the result is 100 + (200 * 127 + 127) / 255 = 200. A premultiplied colour is
            // at most its alpha, so the sum stays within 255.
            dst[c] = static_cast<uint8_t>(src[c] + (dst[c] * inverse + 127) / 255);
        }
    }
}

/// The photo resized to cover width x height (centre crop), nearest sampling.
stage::Image* coverResize(const stage::Image& photo, int width, int height) {
    stage::Image* out = stage::Image::create();
    if (!out || !out->initWithSize(width, height)) return nullptr;
    // The larger ratio makes the photo fill both directions, and the offsets cut the surplus
    // evenly. A 400 x 300 photo for a 300 x 300 frame gets scale 1 and offsetX 50, so columns 50
    // to 349 are used.
    float scale = std::max(static_cast<float>(width) / photo.getWidth(),
                           static_cast<float>(height) / photo.getHeight());
    float offsetX = (photo.getWidth() * scale - width) / 2;
    float offsetY = (photo.getHeight() * scale - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Float rounding could put the last column or row one past the edge of the photo,
            // which the min prevents.
            int sx = std::min(photo.getWidth() - 1, static_cast<int>((x + offsetX) / scale));
            int sy = std::min(photo.getHeight() - 1, static_cast<int>((y + offsetY) / scale));
            out->setPixel(x, y, photo.getPixel(sx, sy));
        }
    }
    // Pixels are copied unchanged, so the new image must carry the same alpha flag for a later
    // unpremultiplyAlpha to read them correctly.
    out->setPremultipliedAlpha(photo.isPremultipliedAlpha());
    return out;
}

}  // namespace

// Later bars stay in the message: "A|B|C" gives the title "A" and the message "B|C". The outputs
// must be other strings than the input, which is read after title is written.
void splitDialogText(const std::string& text, std::string& title, std::string& message) {
    size_t bar = text.find('|');
    if (bar == std::string::npos) {
        title.clear();
        message = text;
    } else {
        title = text.substr(0, bar);
        message = text.substr(bar + 1);
    }
}

// Copies the text word by word, with lineLength holding the bytes on the current output line.
// Letters that take several UTF-8 bytes therefore count more than once.
std::string wrapDialogText(const std::string& text, size_t width) {
    std::string out;
    size_t lineLength = 0;
    size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\n') {
            out += '\n';
            lineLength = 0;
            ++at;
            continue;
        }
        // Spaces are dropped here and a single one is put back between words below, so runs of
        // spaces collapse and spaces at the start of a line disappear.
        if (text[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
        const size_t word = end - at;
        // The 1 stands for the space before the word. With width 10, "hello big world" keeps
        // "hello big" at 9, and "world" would make 15, so it starts a new line. The check for a
        // non-empty line stops an overlong word from leaving a blank line before it.
        if (lineLength > 0 && lineLength + 1 + word > width) {
            out += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            out += ' ';
            ++lineLength;
        }
        out.append(text, at, word);
        lineLength += word;
        at = end;
    }
    return out;
}

// The options are held as a copy, so setAnswerPolicy changes the answers of this object only.
HostActions::HostActions(const HostOptions& options, HostFolders folders)
    : options_(options), folders_(std::move(folders)) {}

void HostActions::report(const std::string& line) {
    lastLine_ = line;
    std::printf("%s\n", line.c_str());
    // Flushed at once so that a program reading the output through a pipe sees each line as it
    // happens.
    std::fflush(stdout);
}

// Returns a button index, where 0 is "Yes" or "OK". A policy of "no" gives 1 only for a question,
// since a plain message has no second button. Without a dialog function, a policy of asking also
// gives 0.
int HostActions::askDialog(const std::string& text, bool yesNo) {
    switch (options_.answer) {
        case DialogAnswer::kYes:
        case DialogAnswer::kFirstButton:
            return 0;
        case DialogAnswer::kNo:
            return yesNo ? 1 : 0;
        case DialogAnswer::kAsk:
            break;
    }
    std::string title, message;
    splitDialogText(text, title, message);
    return dialog_ ? dialog_(title, message, yesNo) : 0;
}

void HostActions::onSend(int action, int tag, const std::string& argument, bool withCallback) {
    // Logged before any decision, so requests refused in kiosk mode appear in the log too.
    report("host action " + std::to_string(action) + " tag " + std::to_string(tag) + ": " + argument);
    // In a shop or a classroom nothing leaves the machine: links (the award
    // page too) and mail are not available; sharing is not available anyway.
    if (options_.kiosk && (action == 1 || action == 2 || action == 8 || action == 29)) {
        report("host: not available in kiosk mode: " + argument);
        // The child who tapped sees the answer too.
        askDialog(kNotAvailableText, false);
        return;
    }
    switch (action) {
        case 1:  // open a link
            // The argument is captured by copy because the gate may run the action after onSend
            // has returned.
            behindGate("link " + argument, [this, argument] { openLink(argument); });
            break;
        case 29: {  // the weekly award page ("app key|page link"), opened as other links
            // The link is the last field, so "key|link" gives the link, and a text without a bar
            // is taken whole.
            const std::string url = splitBars(argument).back();
            behindGate("link " + url, [this, url] { openLink(url); });
            break;
        }
        case 2:
            behindGate("mail", [this, argument] { saveMail(argument); });
            break;
        case 8:  // social upload: the desktop has no social page and keeps the picture
            behindGate("social upload", [this, argument] { keepSharedPicture(argument); });
            break;
        case 3: {  // yes/no question
            int button = askDialog(argument, true);
            // The game waits on the tag for this answer. Any button other than the first counts as
            // "N".
            if (answer_) answer_(tag, button == 0 ? "Y" : "N", action);
            break;
        }
        case 7:  // message with an OK button
            askDialog(argument, false);
            if (withCallback && answer_) answer_(tag, "Y", action);
            break;
        case 17:
            report("host: added to the photo album: " + argument);
            break;
        case 30: {  // camera screen: "frame path|flags…|source"
            std::string picture = composeCameraPicture(splitBars(argument).front());
            // An empty picture path is sent as well, so the game gets its answer when the camera
            // produced nothing.
            if (answer_) answer_(tag, picture, action);
            break;
        }
        case 45:
        case 47:  // voice recording and playback are not available here
            if (answer_) answer_(tag, "", action);
            break;
        default:
            // Ads, interstitials, cross-promotion, ratings, analytics and
            // notifications: not available on the desktop.
            break;
    }
}

void HostActions::behindGate(const std::string& what, std::function<void()> act) {
    if (!gate_) {
        act();
        return;
    }
    // The closure holds a plain pointer to this object, and so does the action inside it. The weak
    // pointer expires together with alive_, which tells a late gate answer that neither may be
    // used any more.
    std::weak_ptr<int> alive = alive_;
    gate_([this, alive, what, act = std::move(act)](bool passed) {
        if (alive.expired()) return;
        if (passed) {
            act();
        } else {
            report("host: parental gate not passed, nothing opened: " + what);
        }
    });
}

void HostActions::openLink(const std::string& url) {
    // The order matters: a headless run stops at the first test and never calls the opener.
    if (options_.headless || !open_ || !open_(url)) {
        report("host: link not opened: " + url);
    } else {
        report("host: link opened: " + url);
    }
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
// GCC 12 at -O3 reports a false overlap (-Wrestrict) in std::string's
// assignment of the short answers below; the copies never overlap.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string HostActions::onAsk(int action, const std::string& argument) {
    std::string answer;
    switch (action) {
        case 5:
            answer = albumFolder(argument);
            break;
        case 18:
            answer = kVersionName;
            break;
        case 28: {
            std::vector<std::string> fields = splitBars(argument);
            // Without a second field the suffix is empty.
            std::string suffix = fields.size() > 1 ? fields[1] : "";
            if (listAssets_) {
                // Every name is followed by a bar, the last one too: two files give
                // "a.png|b.png|", and no match gives an empty answer.
                for (const std::string& name : listAssets_(fields[0], suffix)) answer += name + "|";
            }
            break;
        }
        case 32:
            answer = "0";
            break;  // the game handles the back key itself
        case 33:
            answer = "Desktop";
            break;
        case 40:
            // The game writes its screenshots and photo frames there at once.
            if (ensureFolder(folders_.temporary)) {
                answer = folders_.temporary;
            } else {
                stage::log(stage::kLogWarn, kTag, "cannot make the temporary folder %s",
                           folders_.temporary.c_str());
            }
            break;
        case 78:
            answer = "Desktop";
            break;
        case 79:
            answer = "0";
            break;  // no cross-promotion
        case 102:
            answer = "{0,0}";
            break;  // no banner
        default:
            answer = "";
            break;  // 36, 57, 64 and the rest: no, not available
    }
    report("host ask " + std::to_string(action) + ": " + argument + " -> " + answer);
    return answer;
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

// Creates the folder on demand and returns its path without a slash at the end, or an empty string
// when it cannot be made. A subfolder "My Art!" ends up as "Varnelle/My Art_" under the pictures
// folder.
std::string HostActions::albumFolder(const std::string& subfolder) {
    std::string folder = folders_.pictures + "/Varnelle";
    std::string component = safeComponent(subfolder);
    if (!component.empty()) folder += "/" + component;
    if (!ensureFolder(folder)) {
        stage::log(stage::kLogWarn, kTag, "cannot make the album folder %s", folder.c_str());
        return std::string();
    }
    return folder;
}

void HostActions::saveMail(const std::string& argument) {
    std::vector<std::string> fields = splitBars(argument);
    // Pads a short argument with empty fields, so that recipient, subject, text and attachment
    // path can be read by index.
    fields.resize(4);
    if (!ensureFolder(folders_.mail)) {
        stage::log(stage::kLogWarn, kTag, "cannot make the mail folder %s", folders_.mail.c_str());
        return;
    }
    std::ostringstream mail;
    const std::string boundary = "varnelle-part-boundary";
    mail << "To: " << fields[0] << "\r\nSubject: " << fields[1] << "\r\nMIME-Version: 1.0\r\n"
         << "Content-Type: multipart/mixed; boundary=\"" << boundary << "\"\r\n\r\n"
         << "--" << boundary << "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
         << mailLines(fields[2]) << "\r\n";
    if (!fields[3].empty()) {
        // An attachment that cannot be read is logged and left out, and the mail is still saved
        // with its text.
        std::ifstream attachment(fields[3], std::ios::binary);
        if (attachment) {
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(attachment)),
                                       std::istreambuf_iterator<char>());
            std::string encoded = stage::Base64::encode(bytes);
            std::string name = std::filesystem::path(fields[3]).filename().string();
            mail << "--" << boundary << "\r\nContent-Type: " << attachmentType(name) << "; name=\"" << name
                 << "\"\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; filename=\""
                 << name << "\"\r\n\r\n";
            // MIME allows at most 76 characters on a base64 line. 200 characters become lines of
            // 76, 76 and 48.
            for (size_t i = 0; i < encoded.size(); i += 76) mail << encoded.substr(i, 76) << "\r\n";
        } else {
            stage::log(stage::kLogWarn, kTag, "mail attachment %s cannot be read", fields[3].c_str());
        }
    }
    // The two extra dashes after the boundary mark the end of the last part.
    mail << "--" << boundary << "--\r\n";
    std::string path;
    // The file is made only once the whole message is composed, so no number is used up before
    // there is something to write.
    FILE* out = createNextFree(folders_.mail, "mail", ".eml", mailCount_, path);
    if (!out) {
        stage::log(stage::kLogWarn, kTag, "cannot make a mail file in %s: %s", folders_.mail.c_str(),
                   std::strerror(errno));
        return;
    }
    const std::string text = mail.str();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose stands first so that the file is closed even after a short write. It also writes out
    // buffered data, so a full disk may show up only here.
    if (std::fclose(out) != 0 || !written) {
        stage::log(stage::kLogWarn, kTag, "cannot write %s", path.c_str());
        return;
    }
    lastMailFile_ = path;
    report("host: mail saved as " + path);
}

// Tries one number after another and returns the open file, which the caller must close, with its
// name in path. With mail-1 and mail-2 present and the counter at 0, it makes mail-3 and leaves
// the counter at 3, where the next call goes on.
FILE* HostActions::createNextFree(const std::string& folder, const std::string& stem,
                                  const std::string& extension, int& counter, std::string& path) {
    // The file is made only when no file has its name ("x": exclusive).
    FILE* out = nullptr;
    while (!out && counter < kMaxFileNumber) {
        path = folder + "/" + stem + "-" + std::to_string(++counter) + extension;
        out = std::fopen(path.c_str(), "wbx");
        // Only a name already taken is worth another try. Other errors, such as a missing
        // permission, would repeat for every number, so the loop ends and errno is left for the
        // caller's message.
        if (!out && errno != EEXIST) break;
    }
    return out;
}

void HostActions::keepSharedPicture(const std::string& argument) {
    std::vector<std::string> fields = splitBars(argument);
    // Guarantees that the picture field exists; an argument without one gives an empty path, which
    // is refused below.
    fields.resize(3);
    const std::string& picture = fields[1];
    std::ifstream in(picture, std::ios::binary);
    if (picture.empty() || !in) {
        stage::log(stage::kLogWarn, kTag, "social upload: no picture at \"%s\"", picture.c_str());
        return;
    }
    // Read completely before the folder and the new file are made, so a picture that cannot be
    // opened leaves nothing behind.
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ensureFolder(folders_.shared)) {
        stage::log(stage::kLogWarn, kTag, "cannot make the shared folder %s", folders_.shared.c_str());
        return;
    }
    std::string extension = std::filesystem::path(picture).extension().string();
    if (extension != ".png" && extension != ".jpg") extension = ".png";
    std::string path;
    FILE* out = createNextFree(folders_.shared, "shared", extension, sharedCount_, path);
    if (!out) {
        stage::log(stage::kLogWarn, kTag, "cannot make a shared picture in %s: %s", folders_.shared.c_str(),
                   std::strerror(errno));
        return;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) {
        stage::log(stage::kLogWarn, kTag, "cannot write %s", path.c_str());
        // Removes the incomplete picture, and lastSharedFile_ keeps pointing to the previous good
        // one. The counter has moved on, so this number is not tried again.
        std::remove(path.c_str());
        return;
    }
    lastSharedFile_ = path;
    report("host: no social page on the desktop; the picture is kept as " + path);
}

std::string HostActions::composeCameraPicture(const std::string& framePathAsked) {
    // A photo given in the options takes precedence over the bundled sample.
    std::string photoPath = options_.photoPath.empty() ? samplePhoto_ : options_.photoPath;
    stage::RefPtr<stage::Image> photo(stage::Image::create());
    stage::RefPtr<stage::Image> frame(stage::Image::create());
    if (!photo->initWithImageFile(photoPath)) {
        stage::log(stage::kLogWarn, kTag, "camera: no picture at \"%s\"", photoPath.c_str());
        return std::string();
    }
    // The frame the game names, or the one it writes in the temporary folder.
    std::string framePath = framePathAsked;
    std::error_code error;
    // Only an absolute path to an existing regular file is accepted; anything else, a relative
    // name included, falls back to the frame in the temporary folder.
    if (framePath.empty() || framePath[0] != '/' || !std::filesystem::is_regular_file(framePath, error)) {
        framePath = folders_.temporary + "photo_frame.png";
    }
    stage::RefPtr<stage::Image> result;
    if (frame->initWithImageFile(framePath)) {
        // Both images are premultiplied before they are combined, because composeOver adds the
        // frame's colours without weighting them by alpha.
        photo->premultiplyAlpha();
        frame->premultiplyAlpha();
        // The frame decides the size of the result, and the photo is cropped to fit it.
        result = coverResize(*photo, frame->getWidth(), frame->getHeight());
        if (result) composeOver(*result, *frame);
    } else {
        stage::log(stage::kLogWarn, kTag, "camera: no photo frame at %s, using the picture alone",
                   framePath.c_str());
        result = photo;
    }
    if (!result || !ensureFolder(folders_.temporary)) return std::string();
    // PNG stores colours that are not multiplied by alpha, so this has to come before saving.
    result->unpremultiplyAlpha();
    std::string out = folders_.temporary + "camera-" + std::to_string(++cameraCount_) + ".png";
    if (!result->saveToFile(out)) return std::string();
    lastCameraFile_ = out;
    report("host: camera picture " + out);
    return out;
}

}  // namespace varnelle::desktop
