/*
 * Turns script text into a list of checked commands, line by line. The first word of a line is
 * looked up in syntaxTable(), which tells whether one word or a run of numbers follows;
 * isValidWord() judges the word, while ruleFor() and readNumber() judge each number by its place.
 * A command joins the list only after all its values pass, and any error empties the list, so a
 * caller sees either the whole script or a line number with the reason.
 */
#include "InputScript.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace varnelle::desktop {

namespace {

using Kind = ScriptCommand::Kind;

// With takesWord set, the parser demands exactly one word and does not look at the two number
// limits. The pixels flag is copied into the command, which lets "tap" and "tap-px" share a kind.
struct Syntax {
    Kind kind;
    bool pixels;
    int minNumbers;
    int maxNumbers;
    bool takesWord;
};

// Built on the first call and kept for the rest of the run, so references into it stay valid. A
// new verb with numbers needs a case in ruleFor() unless they are coordinates; a new verb with a
// word needs one in isValidWord(), or its words are refused.
const std::map<std::string, Syntax>& syntaxTable() {
    static const std::map<std::string, Syntax> table = {
        {"tap", {Kind::kTap, false, 2, 2, false}},
        {"tap-px", {Kind::kTap, true, 2, 2, false}},
        {"drag", {Kind::kDrag, false, 4, 5, false}},
        {"drag-px", {Kind::kDrag, true, 4, 5, false}},
        {"pinch", {Kind::kPinch, false, 4, 4, false}},
        {"wait-frames", {Kind::kWaitFrames, false, 1, 1, false}},
        {"wait-ms", {Kind::kWaitMillis, false, 1, 1, false}},
        {"key", {Kind::kKey, false, 0, 0, true}},
        {"background", {Kind::kBackground, false, 0, 0, false}},
        {"foreground", {Kind::kForeground, false, 0, 0, false}},
        {"answer", {Kind::kAnswer, false, 0, 0, true}},
        {"screenshot", {Kind::kScreenshot, false, 0, 0, true}},
        {"resize", {Kind::kResize, false, 2, 2, false}},
        {"exit", {Kind::kExit, false, 0, 0, false}},
        {"lose-context", {Kind::kLoseContext, false, 0, 0, false}},
        {"restart", {Kind::kRestart, false, 0, 0, false}},
    };
    return table;
}

bool isValidWord(Kind kind, const std::string& word) {
    switch (kind) {
        case Kind::kKey:
            return word == "back" || word == "menu" || word == "fullscreen";
        case Kind::kAnswer:
            return word == "yes" || word == "no" || word == "first-button";
        case Kind::kScreenshot:
            // A plain file name: no folders, nothing hidden.
            if (word.empty() || word[0] == '.') return false;
            for (char c : word) {
                // The cast matters because isalnum() is undefined for a negative char. Slashes and
                // backslashes fail here, so the name cannot lead out of the output folder.
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
                    return false;
            }
            return true;
        default:
            return false;
    }
}

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

/// The text as it may be printed: bytes outside printable ASCII as \xNN.
std::string escaped(const std::string& text) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        // The backslash is escaped too, as \x5c, so a printed \x09 can only stand for a tab byte
        // and not for those four characters in the script.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

/// What a number of a command may be.
struct NumberRule {
    // Both limits are inclusive. The text is used as the subject of the message, as in "a frame
    // count must lie from 0 to 216000".
    double min;
    double max;
    bool whole;
    const char* what;
};

// Points and pixels lie within any surface the program makes (8192 pixels at
// most), with room for a finger that strays off the edge; waits and drags
// last at most an hour.
constexpr NumberRule kCoordinate{-16384, 16384, false, "a coordinate"};
constexpr NumberRule kDistance{0, 16384, false, "a finger distance"};
// At 60 frames a second, 216000 frames make the hour.
constexpr NumberRule kFrames{0, 216000, true, "a frame count"};
constexpr NumberRule kMillis{0, 3600000, true, "a duration in ms"};
// Unlike a wait, a drag may not last zero milliseconds.
constexpr NumberRule kDragMillis{1, 3600000, true, "a drag duration in ms"};
constexpr NumberRule kWindowPixels{64, 8192, true, "a window size in pixels"};

// The index counts from zero: in "drag 10 20 300 20 500" the 500 has index 4 and is a duration,
// and in a pinch indexes 2 and 3 are the two distances.
NumberRule ruleFor(Kind kind, int index) {
    switch (kind) {
        case Kind::kWaitFrames:
            return kFrames;
        case Kind::kWaitMillis:
            return kMillis;
        case Kind::kDrag:
            return index == 4 ? kDragMillis : kCoordinate;
        case Kind::kPinch:
            return index >= 2 ? kDistance : kCoordinate;
        case Kind::kResize:
            return kWindowPixels;
        default:
            return kCoordinate;
    }
}

/// The word in double quotes, escaped for printing.
std::string quoted(const std::string& word) {
    std::string text(1, '"');
    text += escaped(word);
    text += '"';
    return text;
}

/// Reads one number; the problem in words, or empty.
std::string readNumber(const std::string& word, const NumberRule& rule, double& value) {
    // The whole word must be consumed, so "12px" is not a number. The value is written even when a
    // problem is returned, so callers must look at the problem first.
    char* end = nullptr;
    errno = 0;
    value = std::strtod(word.c_str(), &end);
    if (end == word.c_str() || *end != '\0') return quoted(word) + " is not a number";
    // strtod accepts "nan" and "inf", and a NaN would slip through both comparisons, hence the
    // separate finite test. errno was cleared above so that ERANGE can only come from this call.
    if (!std::isfinite(value) || errno == ERANGE || value < rule.min || value > rule.max) {
        char range[96];
        std::snprintf(range, sizeof range, "%s must lie from %.0f to %.0f", rule.what, rule.min, rule.max);
        return quoted(word) + ": " + range;
    }
    // Judged by value, not spelling: "3.0" and "3e2" pass, "2.5" does not. This is why the later
    // casts to int drop nothing.
    if (rule.whole && value != std::floor(value)) return quoted(word) + ": " + rule.what + " is whole";
    return std::string();
}

}  // namespace

ScriptParseResult parseInputScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream input(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(input, raw)) {
        ++lineNumber;
        // Without a '#', find() gives npos and substr() keeps the whole line. The mark also cuts
        // inside a word, so "tap 5 6#x" reads as "tap 5 6".
        std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::string verb;
        // Skipped lines have already been counted, so error numbers match the file. A carriage
        // return counts as white space, which makes a blank line with Windows line ends blank here
        // too.
        if (!(words >> verb)) continue;

        auto found = syntaxTable().find(verb);
        if (found == syntaxTable().end()) {
            result.error = lineError(lineNumber, "unknown command \"" + escaped(verb) + "\"");
            result.commands.clear();
            return result;
        }
        const Syntax& syntax = found->second;
        ScriptCommand command;
        command.kind = syntax.kind;
        command.pixels = syntax.pixels;
        command.line = lineNumber;

        std::vector<std::string> rest;
        for (std::string word; words >> word;) rest.push_back(word);

        if (syntax.takesWord) {
            if (rest.size() != 1 || !isValidWord(syntax.kind, rest[0])) {
                result.error = lineError(lineNumber, "\"" + verb + "\" needs one valid word");
                result.commands.clear();
                return result;
            }
            command.text = rest[0];
        } else {
            int count = static_cast<int>(rest.size());
            if (count < syntax.minNumbers || count > syntax.maxNumbers) {
                result.error = lineError(lineNumber, "wrong number of values for \"" + verb + "\"");
                result.commands.clear();
                return result;
            }
            std::string problem;
            for (int i = 0; i < count && problem.empty(); ++i) {
                double v = 0;
                const NumberRule rule = ruleFor(syntax.kind, i);
                problem = readNumber(rest[i], rule, v);
                if (!problem.empty()) break;
                // The fifth number of a drag has no slot in values, which holds four; it goes to
                // milliseconds below.
                if (i < 4) command.values[i] = static_cast<float>(v);
                if (syntax.kind == Kind::kWaitFrames) command.frames = static_cast<int>(v);
                if (syntax.kind == Kind::kWaitMillis || (syntax.kind == Kind::kDrag && i == 4))
                    command.milliseconds = static_cast<int>(v);
            }
            if (!problem.empty()) {
                result.error = lineError(lineNumber, problem);
                result.commands.clear();
                return result;
            }
            // A drag without a duration takes 300 ms; otherwise milliseconds would keep its
            // initial zero, which the rule for written durations forbids.
            if (syntax.kind == Kind::kDrag && count == 4) command.milliseconds = 300;
        }
        result.commands.push_back(command);
    }
    return result;
}

ScriptParseResult loadInputScript(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ScriptParseResult result;
        result.error = "cannot read script \"" + path + "\"";
        return result;
    }
    std::stringstream buffer;
    // For an empty file this copies nothing and the parser gets an empty text, which gives no
    // commands and no error.
    buffer << file.rdbuf();
    return parseInputScript(buffer.str());
}

}  // namespace varnelle::desktop
