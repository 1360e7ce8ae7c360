#include "InputScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace varnelle::desktop {

namespace {

using Kind = ScriptCommand::Kind;

struct Syntax {
    Kind kind;
    bool pixels;
    int minNumbers;
    int maxNumbers;
    bool takesWord;
};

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
        {"exit", {Kind::kExit, false, 0, 0, false}},
        {"lose-context", {Kind::kLoseContext, false, 0, 0, false}},
        {"restart", {Kind::kRestart, false, 0, 0, false}},
    };
    return table;
}

bool isValidWord(Kind kind, const std::string& word) {
    switch (kind) {
        case Kind::kKey:
            return word == "back" || word == "menu";
        case Kind::kAnswer:
            return word == "yes" || word == "no" || word == "first-button";
        case Kind::kScreenshot:
            // A plain file name: no folders, nothing hidden.
            if (word.empty() || word[0] == '.') return false;
            for (char c : word) {
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
                    return false;
            }
            return true;
        default:
            return false;
    }
}

// The longest wait or drag a script may ask for: an hour.
constexpr int kMaxMillis = 3600 * 1000;

bool isDuration(float millis) { return millis >= 0 && millis <= static_cast<float>(kMaxMillis); }

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

}  // namespace

ScriptParseResult parseInputScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream input(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(input, raw)) {
        ++lineNumber;
        std::string content = raw.substr(0, raw.find('#'));
        std::istringstream words(content);
        std::string verb;
        if (!(words >> verb)) continue;

        auto found = syntaxTable().find(verb);
        if (found == syntaxTable().end()) {
            result.error = lineError(lineNumber, "unknown command \"" + verb + "\"");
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
            for (int i = 0; i < count; ++i) {
                char* end = nullptr;
                float v = std::strtof(rest[i].c_str(), &end);
                // "inf", "nan" and values beyond a float read as numbers to
                // strtof; none is a place or a time.
                if (end == rest[i].c_str() || *end != '\0' || !std::isfinite(v)) {
                    result.error = lineError(lineNumber, "\"" + rest[i] + "\" is not a number");
                    result.commands.clear();
                    return result;
                }
                if (i < 4) {
                    command.values[i] = v;
                } else if (!isDuration(v)) {
                    result.error =
                        lineError(lineNumber, "a drag lasts 0 to " + std::to_string(kMaxMillis) + " ms");
                    result.commands.clear();
                    return result;
                } else {
                    command.milliseconds = static_cast<int>(v);
                }
            }
            if (syntax.kind == Kind::kWaitFrames || syntax.kind == Kind::kWaitMillis) {
                const bool frames = syntax.kind == Kind::kWaitFrames;
                const int limit = frames ? kMaxMillis / 1000 * 60 : kMaxMillis;
                std::string wrong;
                if (command.values[0] < 0) wrong = "a wait cannot be negative";
                if (command.values[0] > static_cast<float>(limit))
                    wrong = "a wait is at most " + std::to_string(limit) + (frames ? " frames" : " ms");
                if (!wrong.empty()) {
                    result.error = lineError(lineNumber, wrong);
                    result.commands.clear();
                    return result;
                }
                if (syntax.kind == Kind::kWaitFrames) {
                    command.frames = static_cast<int>(command.values[0]);
                } else {
                    command.milliseconds = static_cast<int>(command.values[0]);
                }
            }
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
    buffer << file.rdbuf();
    return parseInputScript(buffer.str());
}

}  // namespace varnelle::desktop
