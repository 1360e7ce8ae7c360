// A bitmap font read from the text form of the .fnt format: the info line
// (face, size, padding), the common line (line height, base, page size), page
// lines (the glyph pictures, relative to the .fnt file), char lines (each
// glyph's rectangle on its page, offsets and advance) and kerning lines.
// Configurations are cached by path for the process (the cache retains them)
// so every label of a font shares one. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

struct BMFontDef {
    uint32_t charId = 0;
    /// The glyph's rectangle on its page, in pixels from the page's top-left.
    Rect rect;
    /// Offset of the rectangle from the pen position, y measured downwards
    /// from the line's top.
    int xOffset = 0;
    int yOffset = 0;
    int xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    /// The configuration of `fntFile` (a content path), read on first use and
    /// then shared; null (and one log line) when the file is missing or holds
    /// no page. The cache owns the returned object; retain it to keep it.
    static BMFontConfiguration* getOrLoad(const std::string& fntFile);
    /// A configuration parsed from text (autoreleased, not cached); page
    /// files are taken relative to the folder of `fntFile`. Null when the
    /// text holds no page.
    static BMFontConfiguration* createFromText(std::string_view text, const std::string& fntFile);
    /// Drops the cache's references.
    static void purgeCache();

    const std::string& getFaceName() const { return faceName_; }
    int getFontSize() const { return fontSize_; }
    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    Size getPageSize() const { return pageSize_; }
    /// Left and top padding from the info line ("padding=up,right,down,left").
    int getPaddingLeft() const { return paddingLeft_; }
    int getPaddingTop() const { return paddingTop_; }
    /// The pages' picture paths (content paths), by page id.
    const std::vector<std::string>& getPageFiles() const { return pageFiles_; }

    /// The glyph for a code point, or null.
    const BMFontDef* getGlyph(uint32_t charId) const;
    size_t getGlyphCount() const { return glyphs_.size(); }
    /// The kerning amount between two code points (0 when none).
    int getKerning(uint32_t first, uint32_t second) const;

private:
    BMFontConfiguration() = default;
    bool parse(std::string_view text, const std::string& fntFile);

    std::string faceName_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    Size pageSize_;
    int paddingLeft_ = 0;
    int paddingTop_ = 0;
    std::vector<std::string> pageFiles_;
    std::unordered_map<uint32_t, BMFontDef> glyphs_;
    std::unordered_map<uint64_t, int> kernings_;
};

}  // namespace stage
