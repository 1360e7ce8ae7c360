// RVSprite: the framework's picture node, an engine sprite with the RVBase
// touch behaviour. It remembers its file name, loads its texture lazily or in
// the background (showing the placeholder "base/none.png" until then), keeps
// an opacity and tint that survive reloading, and switches to alternative
// pictures named by a file-name suffix. Factories return autoreleased sprites;
// parents retain children; the sprite registers with the touch dispatcher
// while it is on the stage and cancels its pending background load when it
// goes away. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVBase.h"
#include "stage/input/TouchDelegate.h"
#include "stage/nodes/Sprite.h"

namespace stage {
class SpriteFrame;
class Texture2D;
}  // namespace stage

class RVSprite : public stage::Sprite, public stage::TouchDelegate, public RVBase {
public:
    /// The picture shown while a sprite is not loaded.
    static constexpr const char* kPlaceholderFile = "base/none.png";

    /// An empty sprite.
    static RVSprite* create();
    /// A sprite of a picture file; null when the file does not load.
    static RVSprite* create(const std::string& file);
    static RVSprite* spriteWithFile(const std::string& file) { return create(file); }
    /// Null when `frame` is null.
    static RVSprite* createWithSpriteFrame(stage::SpriteFrame* frame);
    /// A sprite of a frame of the sprite-frame cache; null when the cache has no such frame.
    static RVSprite* createWithSpriteFrameName(const std::string& name);
    /// An empty sprite whose file name will be a sprite-frame name.
    static RVSprite* createWithSpriteFrame();
    /// A sprite showing the placeholder that loads `file` (may be null) on loadSpriteTexture.
    static RVSprite* spriteWithoutLoad(const char* file);

    ~RVSprite() override;

    // Engine overrides.
    void onEnter() override;
    void onExit() override;
    bool initWithFile(const std::string& file) override;
    bool initWithFile(const std::string& file, const stage::Rect& rect) override;
    bool initWithSpriteFrame(stage::SpriteFrame* frame) override;
    bool initWithSpriteFrameName(const std::string& name) override;

    // Operations added by the sprite (slot order).
    /// Shows the placeholder without touching the file name; the sprite becomes unloaded.
    virtual void loadLazySpriteTexture();
    void addTouchDelegate() override;
    bool onTouchBegan(stage::Touch* touch) override;
    void onTouchMoved(stage::Touch* touch) override;
    void onTouchEnded(stage::Touch* touch) override;
    void onTouchCancelled(stage::Touch* touch) override;
    void onTouchesBegan(const std::vector<stage::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<stage::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<stage::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<stage::Touch*>& touches) override;
    stage::Node* nodeInstance() override { return this; }
    /// Loads spriteFileName unless already loaded; the sprite counts as loaded
    /// at once, also before a background load has finished.
    void loadSpriteTexture(bool async) override;
    /// Sets the file name and loads it.
    virtual void loadSpriteTexture(const std::string& file, bool async);
    void loadSpriteTextureAddSuffix(const char* suffix, const char* extra, bool async) override;
    void loadSpriteTextureRemoveSuffix(const char* suffix, bool async) override;
    /// Shows the placeholder (content size of the placeholder); keeps the anchor point.
    void unloadSpriteTexture() override;
    stage::Size getContentScaleSize() override;
    stage::Rect getContentRectInWorld() override;
    stage::Rect getContentRectNotTransform() override;
    /// Stored, and applied while the sprite is loaded.
    void setOpacity2(uint8_t opacity) override;
    void setColor2(const stage::Color3B& color) override;
    stage::Color3B getColor2() override { return color2; }
    void runActionFadeIn(float duration, float delay = 0, bool evenIfHidden = false, int depth = 0,
                         bool stopFirst = false) override;
    void runActionFadeOut(float duration, float delay = 0, bool hideAtEnd = false, int depth = 0,
                          bool stopFirst = false) override;
    void runActionFadeTo(float duration, uint8_t opacity, float delay = 0, bool stopFirst = false) override;
    /// Also switches the disabled look when a disabled suffix is set.
    void setEnabled(bool enabled, bool recursive) override;
    /// A new sprite of the same picture and properties; children are not cloned.
    RVBase* clone(bool withEvents, bool deep) override;

    const std::string& getSpriteFileName() const { return spriteFileName; }
    /// Only renames; nothing is reloaded.
    void setSpriteFileName(const std::string& name) { spriteFileName = name; }
    bool isSpriteLoaded() const { return spriteLoaded; }
    bool isFromSpriteFrame() const { return fromSpriteFrame; }
    uint8_t getOpacity2() const { return opacity2; }
    bool isTouchRegistered() const { return touchRegistered; }

protected:
    RVSprite() = default;
    /// Background-load completion: shows the texture (null: keeps the placeholder).
    void onAsyncTextureLoaded(stage::Ref* texture);
    /// Shows `texture` keeping the anchor point, then applies opacity2 and color2.
    void applyLoadedTexture(stage::Texture2D* texture);
    /// Shows the placeholder keeping the anchor point.
    void showPlaceholder();
    /// Whether the picture of a look made by a suffix exists (one debug line when not).
    bool hasLookPicture(const std::string& name) const;
    void cancelPendingLoad();

    bool touchRegistered = false;
    std::string spriteFileName;
    bool spriteLoaded = true;
    bool fromSpriteFrame = false;
    uint8_t opacity2 = 255;
    stage::Color3B color2 = stage::Color3B::WHITE;
    bool asyncLoadPending = false;
};
