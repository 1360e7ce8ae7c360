/*
 * Walks the arguments once, left to right, and writes each into a HostOptions that starts with its
 * defaults. The small parsers turn text into numbers and touch their outputs only as far as noted
 * on them; the first problem ends the walk with an error text. Rules that join two options run
 * after the loop, so the order on the command line does not matter to them. When an option is
 * repeated, the later value replaces the earlier one.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace varnelle::desktop {

namespace {

// Reads "768x1024" in two steps: the first strtol stops at the 'x', the second starts just after
// it and must end at the terminator. "768x" fails because the second call consumes nothing. Width
// and height are written only when both pass, so a refused size leaves the caller's values alone.
bool parseSize(const char* text, int& width, int& height) {
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    // The range is tested while the values are still long: strtol clamps an overflowing number to
    // the limits of long, which this refuses, and the casts below cannot lose anything.
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Accepts 1 to 1000000 and nothing after the digits, so "30f" fails at the 'f'. Zero is refused,
// which keeps drawEvery and the frame and event counts positive. The output is unchanged on
// failure.
bool parseCount(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 1 || v > 1000000) return false;
    value = static_cast<int>(v);
    return true;
}

// The digits are checked by hand because strtoull alone would skip leading spaces and accept a
// sign, turning "-1" into the largest seed. An empty text is refused first, since the loop would
// let it through.
bool parseSeed(const char* text, unsigned long long& seed) {
    if (!*text) return false;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
    }
    // strtoull does not reset errno on success, so an old ERANGE would make a good seed fail. On
    // overflow the seed has already been overwritten with the maximum; the caller must go by the
    // returned bool.
    errno = 0;
    seed = std::strtoull(text, nullptr, 10);
    return errno != ERANGE;
}

}  // namespace

// The result points at a string literal, so it stays valid for the whole run and must not be
// freed. The defaults in the text are written by hand and have to follow the initial values in
// HostOptions.
const char* hostUsage() {
    return "usage: varnelle [options]\n"
           "  --headless          render offscreen, step time frame by frame, answer dialogs by policy\n"
           "  --size WxH          surface size in pixels (default 768x1024; 1080x1920 for a phone)\n"
           "  --script FILE       replay an input script (see hosts/desktop/README.md)\n"
           "  --out DIR           folder for the script's screenshots (default .)\n"
           "  --answer POLICY     answer dialogs with yes, no or first-button instead of asking\n"
           "  --photo FILE        picture the camera screen composes the photo frame over\n"
           "  --assets DIR        search this asset folder first\n"
           "  --demo canvas       paint with each pen size and step back, instead of the game\n"
           "  --demo hand         design the nails of one hand, instead of the game\n"
           "  --demo widgets      the frame animation, tiles, the wheel, the surveys and the parental gate\n"
           "  --no-parental-gate  open links and mail without asking a grown-up first (scripted runs)\n"
           "  --draw-screenshots-only  headless: draw only the frames the script takes screenshots of\n"
           "  --draw-every N      headless: draw the scene in one frame of N (default 1: every frame)\n"
           "  --kiosk             fullscreen, no quit key, links, mail and sharing not available\n"
           "  --frames N          headless runs without a script stop after N frames (default 300)\n"
           "  --monkey SEED       the soak: a seeded random player taps, drags and pinches (headless)\n"
           "  --events N          how many events the soak plays (default 1000)\n"
           "  --help              this text\n";
}

// Starts at 1 because argv[0] is the program's name. A non-empty error means failure, and the
// options then hold only what was read before it.
HostOptionsResult parseHostOptions(int argc, const char* const argv[]) {
    HostOptionsResult result;
    HostOptions& o = result.options;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Takes the argument after the current one and moves i onto it, so the loop does not read
        // the value as an option. The value is taken as it stands, even when it begins with
        // dashes. On null the error is already set and the caller only has to return.
        auto needValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                result.error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (std::strcmp(arg, "--headless") == 0) {
            o.headless = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Only sets a flag: the walk goes on, and a bad argument after --help still comes back
            // as an error.
            o.showHelp = true;
        } else if (std::strcmp(arg, "--size") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            if (!parseSize(v, o.width, o.height)) {
                result.error = std::string("bad size \"") + v + "\" (WxH, 64 to 8192 pixels each)";
                return result;
            }
            // Set even when the given size equals the default, which the numbers alone could not
            // tell.
            o.sizeGiven = true;
        } else if (std::strcmp(arg, "--script") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            o.scriptPath = v;
        } else if (std::strcmp(arg, "--out") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            o.outputFolder = v;
        } else if (std::strcmp(arg, "--photo") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            o.photoPath = v;
        } else if (std::strcmp(arg, "--assets") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            o.assetRoot = v;
        } else if (std::strcmp(arg, "--demo") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            // The name is checked here so that demo holds either one of these three words or
            // nothing.
            if (std::strcmp(v, "canvas") != 0 && std::strcmp(v, "widgets") != 0 &&
                std::strcmp(v, "hand") != 0) {
                result.error = std::string("unknown demo \"") + v + "\" (canvas, widgets, hand)";
                return result;
            }
            o.demo = v;
        } else if (std::strcmp(arg, "--draw-screenshots-only") == 0) {
            o.drawScreenshotsOnly = true;
        } else if (std::strcmp(arg, "--draw-every") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            if (!parseCount(v, o.drawEvery)) {
                result.error = std::string("bad frame count \"") + v + "\"";
                return result;
            }
        } else if (std::strcmp(arg, "--kiosk") == 0) {
            o.kiosk = true;
        } else if (std::strcmp(arg, "--no-parental-gate") == 0) {
            o.parentalGate = false;
        } else if (std::strcmp(arg, "--frames") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            if (!parseCount(v, o.frames)) {
                result.error = std::string("bad frame count \"") + v + "\"";
                return result;
            }
        } else if (std::strcmp(arg, "--monkey") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            if (!parseSeed(v, o.monkeySeed)) {
                result.error = std::string("bad seed \"") + v + "\" (a whole number)";
                return result;
            }
            o.monkey = true;
            // The soak switches headless on itself, so "--draw-every 5 --monkey 7" passes the
            // checks below without --headless being written.
            o.headless = true;
        } else if (std::strcmp(arg, "--events") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            if (!parseCount(v, o.monkeyEvents)) {
                result.error = std::string("bad event count \"") + v + "\"";
                return result;
            }
        } else if (std::strcmp(arg, "--answer") == 0) {
            const char* v = needValue(arg);
            if (!v) return result;
            // There is no word for kAsk; it is the starting value, and after the loop it means
            // that no policy was given.
            if (std::strcmp(v, "yes") == 0) {
                o.answer = DialogAnswer::kYes;
            } else if (std::strcmp(v, "no") == 0) {
                o.answer = DialogAnswer::kNo;
            } else if (std::strcmp(v, "first-button") == 0) {
                o.answer = DialogAnswer::kFirstButton;
            } else {
                result.error = std::string("bad answer policy \"") + v + "\" (yes, no or first-button)";
                return result;
            }
        } else {
            result.error = std::string("unknown argument \"") + arg + "\"";
            return result;
        }
    }
    // Tested after the loop because --headless or --monkey may come later than the option that
    // needs it.
    if (o.drawScreenshotsOnly && !o.headless) {
        result.error = "--draw-screenshots-only needs --headless";
        return result;
    }
    // An explicit "--draw-every 1" is accepted with a window, since it asks for the same as the
    // default.
    if (o.drawEvery > 1 && !o.headless) {
        result.error = "--draw-every needs --headless";
        return result;
    }
    // A headless run has nobody to ask.
    if (o.headless && o.answer == DialogAnswer::kAsk) o.answer = DialogAnswer::kYes;
    return result;
}

}  // namespace varnelle::desktop
