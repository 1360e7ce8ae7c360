/*
 * Resolves a font name to a file path and remembers the answer under the name as given.
 * pathForFont looks in the shared map first, then tries FileUtils for names with a font extension,
 * then fontconfig with the family, and last the generic sans family. The result is stored whatever
 * it is, so an empty answer also sticks until clearCache.
 */
#include "stage/text/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"

namespace stage {

namespace {

constexpr const char* kTag = "FontResolver";

std::unordered_map<std::string, std::string>& cache() {
    static std::unordered_map<std::string, std::string> map;
    return map;
}

std::string matchFamily(const std::string& family) {
    // FcInit runs once; if it fails, this and later calls return an empty path.
    static bool initialised = FcInit() == FcTrue;
    if (!initialised) return {};
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!pattern) return {};
    // Both substitutions have to be applied before FcFontMatch, which expects a completed pattern.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    FcChar8* file = nullptr;
    // The file string belongs to the matched pattern, so it is copied into path before that
    // pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        path = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return path;
}

// Drops folder and extension: "fonts/Marker.ttf" gives "Marker", which can then be tried as a
// family.
std::string familyFromFileName(const std::string& fileName) {
    size_t slash = fileName.find_last_of('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

bool FontResolver::isFontFileName(const std::string& fontName) {
    if (fontName.size() < 4) return false;
    std::string ext = fontName.substr(fontName.size() - 4);
    // Lower-casing makes "TITLE.TTF" count as a font file.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

std::string FontResolver::pathForFont(const std::string& fontName) {
    auto found = cache().find(fontName);
    if (found != cache().end()) return found->second;

    std::string path;
    std::string family = fontName.empty() ? std::string("sans-serif") : fontName;
    if (isFontFileName(fontName)) {
        path = FileUtils::getInstance()->fullPathForFilename(fontName);
        if (path.empty()) {
            log(kLogWarn, kTag, "font file %s not found, using a system face", fontName.c_str());
            family = familyFromFileName(fontName);
        }
    }
    if (path.empty()) path = matchFamily(family);
    if (path.empty()) path = matchFamily("sans-serif");
    if (path.empty()) log(kLogWarn, kTag, "no font for %s", fontName.c_str());
    cache()[fontName] = path;
    return path;
}

void FontResolver::clearCache() { cache().clear(); }

}  // namespace stage
