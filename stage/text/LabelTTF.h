// A text label drawn with a system or bundled TrueType font: a sprite showing
// a texture rendered from its text (see TextRasterizer). Changing the text,
// font, size, box or alignment renders the texture again at once, so the
// content size is always that of the current text (or the box when one is
// set). Colour and opacity tint the white glyphs. The label owns its texture
// (it is not put in the texture cache). Main thread only.
#pragma once

#include <string>

#include "stage/nodes/Sprite.h"
#include "stage/text/TextRasterizer.h"

namespace stage {

class LabelTTF : public Sprite {
public:
    /// An empty label in 20-point Arial.
    static LabelTTF* create();
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    /// A label laid out in a box of `dimensions` (zero width: no wrapping;
    /// zero height: as tall as the text).
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment = TextVAlignment::kTop);
    bool initWithDefinition(const TextDefinition& definition);

    void setString(const std::string& text);
    const std::string& getString() const { return definition_.text; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return definition_.fontName; }
    void setFontSize(float fontSize);
    float getFontSize() const { return definition_.fontSize; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return definition_.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return definition_.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return definition_.vAlignment; }

    /// How many times the texture was rendered (each change of what is shown).
    unsigned int getRenderCount() const { return renderCount_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    LabelTTF() = default;

private:
    void renderText();

    TextDefinition definition_;
    unsigned int renderCount_ = 0;
};

}  // namespace stage
