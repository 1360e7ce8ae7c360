/*
 * Shows text as a sprite whose texture is a bitmap of the whole text. definition_ holds what the
 * rasterizer is given; a setter changes one field of it and calls renderText, which replaces the
 * texture at once. Several changes in a row therefore render several times, while setting the
 * current value again costs nothing. When there is no bitmap or no texture can be made from it,
 * the label is left without a texture and draw skips it.
 */
#include "stage/text/LabelTTF.h"

#include "stage/base/Create.h"
#include "stage/render/Texture2D.h"

namespace stage {

LabelTTF* LabelTTF::create() { return create("", "Arial", 20); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size::ZERO, TextHAlignment::kLeft, TextVAlignment::kTop);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    TextDefinition definition;
    definition.text = text;
    definition.fontName = fontName;
    definition.fontSize = fontSize;
    definition.dimensions = dimensions;
    definition.hAlignment = hAlignment;
    definition.vAlignment = vAlignment;
    return makeAutoreleased(new LabelTTF(), &LabelTTF::initWithDefinition, definition);
}

bool LabelTTF::initWithDefinition(const TextDefinition& definition) {
    // The sprite must be set up before renderText gives it a texture and rectangle.
    if (!Sprite::init()) return false;
    definition_ = definition;
    renderText();
    return true;
}

void LabelTTF::renderText() {
    // Counts attempts, including those that end without a texture.
    ++renderCount_;
    TextBitmap bitmap = TextRasterizer::render(definition_);
    if (bitmap.isEmpty()) {
        setTexture(nullptr);
        // Cleared along with the texture, so that no rectangle from an earlier text remains.
        setTextureRect(Rect::ZERO);
        return;
    }
    Texture2D* texture = Texture2D::create();
    if (!texture || !texture->initWithData(bitmap.pixels.data(), bitmap.width, bitmap.height, true)) {
        setTexture(nullptr);
        setTextureRect(Rect::ZERO);
        return;
    }
    setTexture(texture);
    // Each render may give a bitmap of another size, so the rectangle is set anew to cover all of
    // it: 120 by 24 pixels give (0, 0, 120, 24).
    setTextureRect(Rect(0, 0, static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)));
}

void LabelTTF::setString(const std::string& text) {
    if (text == definition_.text) return;
    definition_.text = text;
    renderText();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == definition_.fontName) return;
    definition_.fontName = fontName;
    renderText();
}

void LabelTTF::setFontSize(float fontSize) {
    // An exact comparison, so even a tiny difference in size renders the text again.
    if (fontSize == definition_.fontSize) return;
    definition_.fontSize = fontSize;
    renderText();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == definition_.dimensions) return;
    definition_.dimensions = dimensions;
    renderText();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == definition_.hAlignment) return;
    definition_.hAlignment = alignment;
    renderText();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == definition_.vAlignment) return;
    definition_.vAlignment = alignment;
    renderText();
}

void LabelTTF::draw(Renderer* renderer, const AffineTransform& transform) {
    // An empty label has no texture; a sprite would draw a plain quad.
    if (texture_) Sprite::draw(renderer, transform);
}

}  // namespace stage
