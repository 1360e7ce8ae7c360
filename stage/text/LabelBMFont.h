// A text label drawn from a bitmap font (.fnt and its page pictures): one
// quad per glyph, placed by the glyph's offsets and advance, with kerning
// between pairs and the font's line height between lines; lines are aligned
// left, centred or right within the widest line. Code points the font does
// not have are skipped. Colour and opacity tint every glyph. Retains its font
// configuration and page textures. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "stage/core/Node.h"
#include "stage/render/Renderer.h"
#include "stage/text/TextRasterizer.h"

namespace stage {

class BMFontConfiguration;
class Texture2D;

class LabelBMFont : public Node {
public:
    /// Null when the font file or its first page cannot be read (logged).
    static LabelBMFont* create(const std::string& text, const std::string& fntFile,
                               TextHAlignment alignment = TextHAlignment::kLeft);
    bool initWithString(const std::string& text, const std::string& fntFile, TextHAlignment alignment);
    ~LabelBMFont() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Switches to another font; nothing changes when it cannot be read.
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    /// The glyph quads in the label's space, and the page each one uses.
    const std::vector<V3F_C4B_T2F_Quad>& getQuads() const { return quads_; }
    Texture2D* getPageTexture(size_t page) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LabelBMFont() = default;

private:
    bool loadFont(const std::string& fntFile);
    void releaseFont();
    void updateQuads();
    void updateColors();

    std::string text_;
    std::string fntFile_;
    TextHAlignment alignment_ = TextHAlignment::kLeft;
    BMFontConfiguration* config_ = nullptr;  // retained
    std::vector<Texture2D*> pages_;          // retained; null where a page did not load
    std::vector<V3F_C4B_T2F_Quad> quads_;
    std::vector<int> quadPages_;
    std::vector<V3F_C4B_T2F_Quad> worldQuads_;
};

}  // namespace stage
