/*
 * Turns a text definition into a bitmap of white glyph coverage: the text is laid out into lines,
 * the block of lines is measured, and each line is rendered by SDL_ttf and merged into the output
 * pixels. Laying out and rendering open the face through one cache and share one layout routine,
 * so the lines reported are the lines drawn. Wrapping, measuring and aligning take their widths
 * from the same helper and therefore agree. The cache hands out plain pointers, which are dead
 * once it is purged.
 */
#include "stage/text/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "stage/base/Log.h"
#include "stage/image/Image.h"
#include "stage/text/FontResolver.h"

namespace stage {

namespace {

constexpr const char* kTag = "TextRasterizer";

// Never destroyed: faces may still be open when static destructors run.
std::map<std::pair<std::string, int>, TTF_Font*>& fontCache() {
    static auto* cache = new std::map<std::pair<std::string, int>, TTF_Font*>();
    return *cache;
}

TTF_Font* openFont(const std::string& fontName, float fontSize) {
    // The library starts on first use; after a failed start the next call tries again.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log(kLogWarn, kTag, "cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    std::string path = FontResolver::pathForFont(fontName);
    if (path.empty()) return nullptr;
    // Rounded to whole points and held at 1 or more: 19.6 and 20.4 share the face of size 20, and
    // a size of 0 opens at 1.
    int size = std::max(1, static_cast<int>(std::lround(fontSize)));
    // Keyed by the resolved path, not the name asked for, so two names that lead to one file share
    // a face.
    auto key = std::make_pair(path, size);
    auto found = fontCache().find(key);
    if (found != fontCache().end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    // A failure is not cached: each later call tries the file again and logs again.
    if (!font) {
        log(kLogWarn, kTag, "cannot open font %s: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fontCache()[key] = font;
    return font;
}

int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    // A text that cannot be measured counts as 0 wide, which the wrapping takes as fitting.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead`.
size_t utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte: step over it alone
}

// Breaks one paragraph (no '\n') into lines no wider than maxWidth: at spaces
// where possible, inside a word that alone is too wide.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int maxWidth,
                   std::vector<std::string>& out) {
    std::string line;
    size_t pos = 0;
    // The position may equal the size, so an empty paragraph, or one ending in a space, still
    // gives a last empty word.
    while (pos <= paragraph.size()) {
        size_t space = paragraph.find(' ', pos);
        std::string word =
            paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
        std::string candidate = line.empty() ? word : line + " " + word;
        // With characters 1 wide and a maximum of 10, "hello big" (9) fits and "hello big world"
        // (15) does not: "hello big" goes out and "world" starts the next line. The space at the
        // break belongs to neither.
        if (textWidth(font, candidate) <= maxWidth) {
            line = std::move(candidate);
        } else {
            if (!line.empty()) out.push_back(line);
            line.clear();
            // The word alone may still be too wide: cut it between characters.
            while (textWidth(font, word) > maxWidth) {
                size_t cut = 0;
                for (size_t next = utf8Length(static_cast<unsigned char>(word[0])); next <= word.size();) {
                    if (textWidth(font, word.substr(0, next)) > maxWidth) break;
                    cut = next;
                    if (next == word.size()) break;
                    next += utf8Length(static_cast<unsigned char>(word[next]));
                }
                // The first character alone is too wide. Taking it anyway makes every pass shorten
                // the word, so the loop ends; substr and erase clamp a length that runs past the
                // end of a broken sequence.
                if (cut == 0)
                    cut = utf8Length(static_cast<unsigned char>(word[0]));  // one character per line
                out.push_back(word.substr(0, cut));
                word.erase(0, cut);
            }
            line = word;
        }
        if (space == std::string::npos) break;
        pos = space + 1;
    }
    // Pushed even when empty, so a blank paragraph keeps its line.
    out.push_back(line);
}

/// One side of a label's box as asked: 0 for what is no positive number, at
/// most the largest picture side.
float askedSide(float asked) {
    if (!std::isfinite(asked) || asked <= 0) return 0;
    if (asked > static_cast<float>(Image::kMaxSide)) {
        log(kLogWarn, "TextRasterizer", "a label box side of %g is more than a picture can hold; %d used",
            static_cast<double>(asked), Image::kMaxSide);
        return static_cast<float>(Image::kMaxSide);
    }
    return asked;
}

/// One side of a label's bitmap: the asked side, or the measured text's without one.
int boxSide(float asked, int measured) {
    const float side = askedSide(asked);
    // Rounded up here but down for wrapping: a side of 100.2 gives a bitmap 101 wide and lines of
    // at most 100.
    return side > 0 ? static_cast<int>(std::ceil(side)) : measured;
}

std::vector<std::string> layout(TTF_Font* font, const TextDefinition& definition) {
    std::vector<std::string> lines;
    // No text gives no lines, whereas a lone line break gives two empty ones.
    if (definition.text.empty()) return lines;
    int maxWidth = static_cast<int>(std::floor(askedSide(definition.dimensions.width)));
    size_t start = 0;
    while (true) {
        size_t newline = definition.text.find('\n', start);
        std::string paragraph =
            definition.text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        // Text with "\r\n" breaks would otherwise carry the '\r' into the drawn line.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (maxWidth > 0) {
            wrapParagraph(font, paragraph, maxWidth, lines);
        } else {
            lines.push_back(paragraph);
        }
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> TextRasterizer::layoutLines(const TextDefinition& definition) {
    TTF_Font* font = openFont(definition.fontName, definition.fontSize);
    if (!font) return {};
    return layout(font, definition);
}

TextBitmap TextRasterizer::render(const TextDefinition& definition) {
    TextBitmap bitmap;
    TTF_Font* font = openFont(definition.fontName, definition.fontSize);
    // Without a face there are no lines and the block measures 0, so only sides set in the box can
    // give the bitmap a size.
    std::vector<std::string> lines = font ? layout(font, definition) : std::vector<std::string>{};

    // 1. measure the block of lines
    const int lineSkip = font ? TTF_FontLineSkip(font) : 0;
    const int lineHeight = font ? TTF_FontHeight(font) : 0;
    int blockWidth = 0;
    for (const std::string& line : lines) blockWidth = std::max(blockWidth, textWidth(font, line));
    // The last line adds its full height instead of a skip: 3 lines with a skip of 24 and a height
    // of 23 make 24 * 2 + 23 = 71.
    int blockHeight = lines.empty() ? 0 : lineSkip * static_cast<int>(lines.size() - 1) + lineHeight;

    // 2. the box
    bitmap.width = boxSide(definition.dimensions.width, blockWidth);
    bitmap.height = boxSide(definition.dimensions.height, blockHeight);
    // One missing side is enough, as for empty text in a box with only a width; both are then
    // zeroed.
    if (bitmap.isEmpty()) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height * 4, 0);

    // 3. place every line and copy its coverage (rows from the top)
    int top = 0;
    // Negative when the block is taller than the box: 71 in 40 gives -15 centred and -31 at the
    // bottom. The bounds checks below cut off the rows outside.
    if (definition.vAlignment == TextVAlignment::kCenter) top = (bitmap.height - blockHeight) / 2;
    if (definition.vAlignment == TextVAlignment::kBottom) top = bitmap.height - blockHeight;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        // Nothing to draw, but the line still counts in i, so the ones after it keep their place.
        if (lines[i].empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (!rendered) {
            log(kLogWarn, kTag, "cannot render \"%s\": %s", lines[i].c_str(), TTF_GetError());
            continue;
        }
        // The conversion makes every pixel one 32-bit value with alpha in the top byte, which the
        // shift by 24 below relies on. It is a separate surface, so the rendered one can go at
        // once.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        int width = textWidth(font, lines[i]);
        int left = 0;
        if (definition.hAlignment == TextHAlignment::kCenter) left = (bitmap.width - width) / 2;
        if (definition.hAlignment == TextHAlignment::kRight) left = bitmap.width - width;
        int lineTop = top + lineSkip * static_cast<int>(i);
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            int ty = lineTop + y;
            if (ty < 0 || ty >= bitmap.height) continue;
            // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
            // pixels.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<size_t>(y) * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= bitmap.width) continue;
                auto alpha = static_cast<uint8_t>(row[x] >> 24);
                uint8_t* out = &bitmap.pixels[(static_cast<size_t>(ty) * bitmap.width + tx) * 4];
                // Lines may overlap by a pixel or two: keep the stronger coverage.
                uint8_t value = std::max(out[3], alpha);
                out[0] = out[1] = out[2] = out[3] = value;
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }
    return bitmap;
}

// Must not run while a face from openFont is still in use. The next layout or render opens its
// face anew.
void TextRasterizer::purgeFontCache() {
    for (auto& entry : fontCache()) TTF_CloseFont(entry.second);
    fontCache().clear();
}

}  // namespace stage
