// Turns a font name as layouts and code give it into a font file. A name
// ending in .ttf, .otf or .ttc is a content path resolved through FileUtils;
// any other name is a family matched by fontconfig ("Arial" gets its
// metric-compatible sans face, an unknown family the default sans face).
// Answers are cached per name for the process. Main thread only.
#pragma once

#include <string>

namespace stage {

class FontResolver {
public:
    /// The font file for `fontName`; empty (and one log line) when even the
    /// default face cannot be found. An empty name means the default sans face.
    static std::string pathForFont(const std::string& fontName);
    /// True when the name is a font file rather than a family.
    static bool isFontFileName(const std::string& fontName);
    static void clearCache();
};

}  // namespace stage
