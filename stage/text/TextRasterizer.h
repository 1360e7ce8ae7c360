// Renders UTF-8 text with a TrueType face into a pixel buffer that a texture
// can show: explicit line breaks, word wrap to a box width, horizontal and
// vertical alignment inside the box. Glyphs are white with coverage as alpha
// (premultiplied, so r = g = b = a); the label's colour tints them when drawn.
// Sizes are in points, one pixel per point. Opened faces are cached by file
// and size until purgeFontCache. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"

namespace stage {

enum class TextHAlignment { kLeft = 0, kCenter = 1, kRight = 2 };
enum class TextVAlignment { kTop = 0, kCenter = 1, kBottom = 2 };

struct TextDefinition {
    std::string text;
    /// A family ("Arial") or a font file (".ttf"), see FontResolver.
    std::string fontName = "Arial";
    float fontSize = 20;
    /// The box: zero width means no wrapping and the width of the longest
    /// line; zero height means the height of the text.
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::kLeft;
    TextVAlignment vAlignment = TextVAlignment::kTop;
};

struct TextBitmap {
    int width = 0;
    int height = 0;
    /// RGBA8888, premultiplied, rows from the top.
    std::vector<uint8_t> pixels;
    bool isEmpty() const { return width <= 0 || height <= 0; }
    uint8_t alphaAt(int x, int y) const { return pixels[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

class TextRasterizer {
public:
    /// The text as pixels; an empty bitmap for empty text with no box, or when
    /// no face could be opened (logged).
    static TextBitmap render(const TextDefinition& definition);
    /// The lines the text is laid out in (after breaks and wrapping).
    static std::vector<std::string> layoutLines(const TextDefinition& definition);
    /// Closes every cached face.
    static void purgeFontCache();
};

}  // namespace stage
