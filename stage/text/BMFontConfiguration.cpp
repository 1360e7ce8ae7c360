/*
 * Parses the text form of a bitmap font into page paths, glyphs and kerning amounts, and keeps the
 * parsed fonts in a map by path. getOrLoad answers from the map, or else reads the file, hands it
 * to createFromText and parse, and stores the result with a reference of its own. A parse succeeds
 * only when page 0 has a picture file. Failures are not stored, so the next request for that path
 * reads the file again.
 */
#include "stage/text/BMFontConfiguration.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "BMFont";

// Never destroyed: labels released late may still reach it.
std::map<std::string, BMFontConfiguration*>& cache() {
    static auto* map = new std::map<std::string, BMFontConfiguration*>();
    return *map;
}

// The key=value pairs of one line after its first word; values may be quoted.
std::map<std::string, std::string> readPairs(std::string_view line) {
    std::map<std::string, std::string> pairs;
    // Skips the first word; a line without a space gives npos and so an empty map.
    size_t pos = line.find(' ');
    while (pos != std::string_view::npos && pos < line.size()) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        size_t equals = line.find('=', pos);
        // Also ends the loop after trailing blanks, where no further pair is left.
        if (equals == std::string_view::npos) break;
        std::string key(line.substr(pos, equals - pos));
        pos = equals + 1;
        std::string value;
        if (pos < line.size() && line[pos] == '"') {
            size_t close = line.find('"', pos + 1);
            // A missing closing quote makes the value run to the end of the line; pos then lies
            // past the end and the loop stops.
            if (close == std::string_view::npos) close = line.size();
            // Quotes let a value hold blanks: face="My Font" size=20 gives My Font for face, and
            // reading goes on at size.
            value = std::string(line.substr(pos + 1, close - pos - 1));
            pos = close + 1;
        } else {
            size_t end = line.find_first_of(" \t", pos);
            if (end == std::string_view::npos) end = line.size();
            value = std::string(line.substr(pos, end - pos));
            pos = end;
        }
        pairs[key] = value;
    }
    return pairs;
}

// The fallback serves only a missing key; a value that does not start with a number gives 0
// through atoi.
int intOf(const std::map<std::string, std::string>& pairs, const char* key, int fallback = 0) {
    auto found = pairs.find(key);
    return found == pairs.end() ? fallback : std::atoi(found->second.c_str());
}

// Keeps the slash, so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool BMFontConfiguration::parse(std::string_view text, const std::string& fntFile) {
    const std::string folder = folderOf(fntFile);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // After a last line without a newline this lies past the end of the text, which ends the
        // loop.
        start = end + 1;
        // In files with CRLF line ends the '\r' would otherwise stick to the line's last value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string_view word = line.substr(0, line.find(' '));
        if (word == "char") {
            auto pairs = readPairs(line);
            // Without this check a line lacking an id would be stored as glyph 0.
            if (!pairs.count("id")) continue;
            BMFontDef def;
            def.charId = static_cast<uint32_t>(std::strtoul(pairs["id"].c_str(), nullptr, 10));
            def.rect =
                Rect(static_cast<float>(intOf(pairs, "x")), static_cast<float>(intOf(pairs, "y")),
                     static_cast<float>(intOf(pairs, "width")), static_cast<float>(intOf(pairs, "height")));
            def.xOffset = intOf(pairs, "xoffset");
            def.yOffset = intOf(pairs, "yoffset");
            def.xAdvance = intOf(pairs, "xadvance");
            def.page = intOf(pairs, "page");
            glyphs_[def.charId] = def;
        } else if (word == "kerning") {
            auto pairs = readPairs(line);
            // Packs the ordered pair into one key, first in the upper 32 bits: 65 and 86 give 65 *
            // 2^32 + 86. getKerning builds its key the same way, so the two must change together.
            uint64_t key = (static_cast<uint64_t>(intOf(pairs, "first")) << 32) |
                           static_cast<uint32_t>(intOf(pairs, "second"));
            kernings_[key] = intOf(pairs, "amount");
        } else if (word == "common") {
            auto pairs = readPairs(line);
            lineHeight_ = intOf(pairs, "lineHeight");
            base_ = intOf(pairs, "base");
            pageSize_ =
                Size(static_cast<float>(intOf(pairs, "scaleW")), static_cast<float>(intOf(pairs, "scaleH")));
        } else if (word == "info") {
            auto pairs = readPairs(line);
            faceName_ = pairs["face"];
            fontSize_ = intOf(pairs, "size");
            // padding=up,right,down,left
            int up = 0, right = 0, down = 0, left = 0;
            // Takes the padding only when all four numbers are there: "1,2,3,4" sets top 1 and
            // left 4. A missing entry reads as an empty string and leaves both fields unchanged.
            if (std::sscanf(pairs["padding"].c_str(), "%d,%d,%d,%d", &up, &right, &down, &left) == 4) {
                paddingTop_ = up;
                paddingLeft_ = left;
            }
        } else if (word == "page") {
            auto pairs = readPairs(line);
            // The fallback of -1 makes the next line reject a page without an id, and the upper
            // limit keeps pageFiles_ at 256 entries or fewer.
            int id = intOf(pairs, "id", -1);
            if (id < 0 || id > 255 || pairs["file"].empty()) continue;
            // Pages may come in any order: id 2 first gives three entries, with 0 and 1 left empty
            // until their own lines fill them.
            if (pageFiles_.size() <= static_cast<size_t>(id)) pageFiles_.resize(static_cast<size_t>(id) + 1);
            pageFiles_[static_cast<size_t>(id)] = folder + pairs["file"];
        }
        // "chars" and "kernings" only carry counts; other lines are not ours.
    }
    return !pageFiles_.empty() && !pageFiles_[0].empty();
}

BMFontConfiguration* BMFontConfiguration::createFromText(std::string_view text, const std::string& fntFile) {
    return makeAutoreleased(new BMFontConfiguration(), [&](BMFontConfiguration* config) {
        if (config->parse(text, fntFile)) return true;
        log(kLogWarn, kTag, "%s holds no page", fntFile.c_str());
        FileUtils::getInstance()->reportAssetFault(fntFile, "is not a bitmap font");
        return false;
    });
}

BMFontConfiguration* BMFontConfiguration::getOrLoad(const std::string& fntFile) {
    auto found = cache().find(fntFile);
    if (found != cache().end()) return found->second;
    Data data = FileUtils::getInstance()->getFileData(fntFile);
    if (data.isNull()) {
        log(kLogWarn, kTag, "cannot read %s", fntFile.c_str());
        return nullptr;
    }
    BMFontConfiguration* config = createFromText(data.getText(), fntFile);
    if (!config) return nullptr;
    // createFromText returns an autoreleased object, so without this reference the map would be
    // left with a dangling pointer.
    config->retain();
    cache()[fntFile] = config;
    return config;
}

// Configurations that labels have retained live on; a later getOrLoad of the same path reads the
// file again and makes a separate object.
void BMFontConfiguration::purgeCache() {
    for (auto& entry : cache()) entry.second->release();
    cache().clear();
}

// The pointer leads into this object's table, so a caller must keep the configuration alive while
// using it.
const BMFontDef* BMFontConfiguration::getGlyph(uint32_t charId) const {
    auto found = glyphs_.find(charId);
    return found == glyphs_.end() ? nullptr : &found->second;
}

int BMFontConfiguration::getKerning(uint32_t first, uint32_t second) const {
    auto found = kernings_.find((static_cast<uint64_t>(first) << 32) | second);
    return found == kernings_.end() ? 0 : found->second;
}

}  // namespace stage
