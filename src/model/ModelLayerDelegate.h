// ModelLayerDelegate: how a hand (model layer) reports back to the design
// scene that owns it. The delegate is not retained.
#pragma once

#include "model/PageType.h"

class ModelLayer;
class RVSprite;

class ModelLayerDelegate {
public:
    virtual ~ModelLayerDelegate() = default;
    /// An item of `category` has been applied to `layer`.
    virtual void modelLayerEndSwitchItem(ModelLayer* layer, const char* category) = 0;
    /// After every page change.
    virtual void modelLayerTurnedToPage(_PageType page) = 0;
    /// The current sticker of the current nail changed; `sprite` may be null.
    virtual void changePopImage(RVSprite* sprite) = 0;
};
