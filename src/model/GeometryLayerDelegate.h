// GeometryLayerDelegate: told by a sticker layer which sticker is current.
#pragma once

class RVSprite;

class GeometryLayerDelegate {
public:
    virtual ~GeometryLayerDelegate() = default;
    /// The new current sticker, or null when the layer has none left.
    virtual void changeCurrentImage(RVSprite* sprite) = 0;
};
