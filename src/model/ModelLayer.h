// ModelLayer: one hand of the design scene. It loads the hand page and the
// finger page layouts and the category configuration, builds the five nail
// records with their content layers (canvas, sticker layer, dot layer and
// category sprites), applies chosen items by makeup mode under the mutex and
// coexist rules, paints the enlarged nail with the current pen, turns between
// the two pages, applies a nail's design to all nails or a hand's to the
// other hand, and clears and resets. The layouts and content nodes belong to
// the scene graph; the configuration records and nail records are retained;
// the delegate is not. Every canvas of every hand shares one undo history.
// Main (GL) thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "framework/utils/RVUtils.h"
#include "model/CategoryInfo.h"
#include "model/GeometryLayerDelegate.h"
#include "model/MakeupMode.h"
#include "model/ModelLayerDelegate.h"
#include "model/PageType.h"
#include "model/SharedLayerInfo.h"
#include "stage/base/Vector.h"
#include "stage/core/Layer.h"

namespace stage {
class ParticleSystem;
class Sprite;
class Touch;
}  // namespace stage
class FlowerPointLayer;
class GeometryLayer;
class RVLayer;
class RVLayerJson;
class RVSprite;
class RVUndoImageArray;

class ModelLayer : public stage::Layer, public GeometryLayerDelegate {
public:
    /// Tag of the yes/no question asked before a nail suit gives way.
    static constexpr int kAlertDesignOwnNail = 131;
    /// Most undo images the shared history keeps.
    static constexpr unsigned int kUndoDepth = 4;
    /// Pen-size factors of the pen sprites tagged 1 to 6.
    static constexpr float kPenSizeFactors[6] = {0.15f, 0.4f, 0.7f, 1.0f, 1.3f, 1.6f};

    /// A hand from its layouts and configuration (content paths); null only
    /// when the engine layer cannot be initialised.
    static ModelLayer* create(const char* handJson, const char* fingerJson, const char* config,
                              ModelLayerDelegate* delegate);
    ~ModelLayer() override;

    /// Composes the painting onto the current nail after the normal traversal.
    void visit(stage::Renderer* renderer, const stage::AffineTransform& parentTransform) override;

    // Own virtual operations (slot order).
    virtual bool getOwnDesign() const { return ownDesign; }
    virtual void setOwnDesign(bool own) { ownDesign = own; }
    virtual stage::String* getCurThemeName() const { return curThemeName; }
    /// Retains the new name (null allowed).
    virtual void setCurThemeName(stage::String* name);
    virtual stage::String* getCurCategoryName() const { return curCategoryName; }
    virtual void setCurCategoryName(stage::String* name);
    /// GeometryLayerDelegate: passed on to the delegate's changePopImage.
    void changeCurrentImage(RVSprite* sprite) override;

    /// Text forms of the two accessors above (null clears).
    void setCurThemeName(const char* name);
    void setCurCategoryName(const char* name);

    // ---- Configuration ----
    /// Reads the configuration file into the categories and rules; a missing
    /// file leaves both empty.
    void initConfig(const char* path);
    /// The first category named exactly `name`, or null (also for null).
    CategoryInfo* getCategoryInfo(const char* name) const;
    const stage::Vector<CategoryInfo*>& getCategories() const { return categories; }
    /// The rule stored under "mutex_<name>" or "coexist_<name>", or "".
    std::string getRelationship(const std::string& key) const;

    // ---- Content and items ----
    /// A new autoreleased array of the category's operating sprites (empty
    /// for an unknown category).
    stage::Vector<RVSprite*> getCategoryOperatingSprites(const char* category);
    /// The player chose item `item` (such as "005.png") of `theme` in `category`.
    void switchItem(const char* category, const char* theme, const char* item);
    /// Loads one item into one category, without the rules or the delegate.
    void loadContent(const char* category, const char* theme, const char* item);
    void defaultSwitchCategoryCoexist(const char* category, const char* theme, const char* item);
    void defaultSwitchCategoryMutex(const char* category, bool show);
    /// Click handler of the tap areas of click-content sprites.
    void changeImgByClickContent(stage::Node* node, void* data);
    /// Copies the template's geometry to the target and records it in the category.
    void saveCateInfoGeometryAttribute(stage::Node* templateNode, stage::Node* target,
                                       CategoryInfo* category);
    /// The current nail's sticker or dot layer; null unless the finger page
    /// is shown and a current category is set.
    GeometryLayer* getCurrentGeoLayer() const;
    FlowerPointLayer* getCurFlowerLayer() const;
    /// Touch drawing off on all five canvases.
    void makeCanvasDrawDisable();

    // ---- Stickers and dots ----
    /// Sticker button commands: 2 ccw, 3 zoom in, 4 zoom out, 5 cw, 6 delete;
    /// only on the finger page.
    void opertingGeoLayerSprites(int command);
    /// On the finger page: the current nail's dot picture (null: "none").
    void setFlowerPrintImage(const char* file);
    /// On the finger page the current nail's dot picture, else null.
    const char* getCurFlowerImgFile() const;

    // ---- Painting ----
    void drawBegin(stage::Node* node, void* data);
    void drawing(stage::Node* node, void* data);
    void drawEnd(stage::Node* node, void* data);
    /// The gradual colour's repeat while the finger rests.
    void makeCanvasDraw(float dt);
    /// Click handler of the pen-size sprites (tag 1 to 6); on the finger
    /// page the chosen size is marked at once.
    void setPenSize(stage::Node* node, void* data);
    void setPenLayerVisible(bool visible, bool animated);
    /// Steps back the last stroke (or dot) of the current category on the current nail.
    void undoLastStepDraw();

    // ---- Pages, apply-to-all, clone, reset ----
    void attachTouchEvents();
    /// Nothing when `page` is already shown, even for another nail.
    void showPage(_PageType page, int nail);
    void mayTurnToFingerPage(stage::Node* node, void* data);
    /// Reply handler of the nail-suit question.
    void alertDesignOwnNail(int tag, const char* reply);
    void applyAllFingers();
    void cloneToAnother(ModelLayer* other);
    void clearAll();
    void reset();

    // ---- State ----
    _PageType getPage() const { return page; }
    int getCurrentFinger() const { return currentFinger; }
    RVLayerJson* getHandLayout() const { return handLayout; }
    RVLayerJson* getFingerLayout() const { return fingerLayout; }
    ModelLayerDelegate* getDelegate() const { return delegate; }
    void setDelegate(ModelLayerDelegate* d) { delegate = d; }
    const stage::Vector<SharedLayerInfo*>& getSharedLayers() const { return sharedLayers; }
    /// Nail 1 to 5, or null.
    SharedLayerInfo* getSharedLayer(int nail) const;
    SharedLayerInfo* getCurrentSharedLayer() const { return getSharedLayer(currentFinger); }
    RVLayer* getPenLayer() const { return penLayer; }
    float getPenSizeFactor() const { return penSizeFactor; }
    /// The glow behind the chosen pen size, a child of its pen-size sprite
    /// (null without its picture or the pen panel).
    stage::Sprite* getPenMark() const { return penMark; }
    RVSprite* getClipSprite() const { return clipSprite; }
    stage::ParticleSystem* getPaintParticle() const { return paintParticle; }
    stage::ParticleSystem* getDressParticle() const { return dressParticle; }
    bool isDrawing() const { return drawingStroke; }
    /// The one undo history of every nail canvas (process-wide).
    static RVUndoImageArray* getUndoTexturePool();

protected:
    ModelLayer();
    using stage::Layer::init;
    bool init(const char* handJson, const char* fingerJson, const char* config, ModelLayerDelegate* d);
    void initJsonLayer(const char* handJson, const char* fingerJson);
    void initSharedLayer();
    void analysisOpertingSprites();

private:
    RVLayerJson* layoutForLayerType(const char* layerType) const;
    void loadClipSprite(CategoryInfo* category, const std::string& path);
    void loadPen(CategoryInfo* category, const std::string& path);
    stage::Point nailTopInContent(RVSprite* shape, SharedLayerInfo* nail) const;
    void composePainting();
    void copyClipSprite(RVSprite* from, RVSprite* to);
    void drawTextureInto(SharedLayerInfo* from, SharedLayerInfo* to);
    CategoryInfo* currentCategory() const;
    void restartDress(const stage::Point& position);
    /// Puts the pen mark behind the pen-size sprite tagged `tag` (1 to 6),
    /// in the dots' current picture.
    void markPenSize(int tag);
    /// The tag of the pen-size sprite of `penSizeFactor` (4 when none matches).
    int chosenPenTag() const;

    bool ownDesign = false;
    stage::String* curThemeName = nullptr;     // retained
    stage::String* curCategoryName = nullptr;  // retained
    _PageType page = kPageNone;
    int currentFinger = 1;
    RVLayerJson* handLayout = nullptr;               // owned through the scene graph
    RVLayerJson* fingerLayout = nullptr;             // owned through the scene graph
    ModelLayerDelegate* delegate = nullptr;          // not retained
    stage::ParticleSystem* paintParticle = nullptr;  // owned through the scene graph
    stage::ParticleSystem* dressParticle = nullptr;  // owned through the scene graph
    RVSprite* clipSprite = nullptr;                  // not retained: a node of the finger layout
    stage::Vector<SharedLayerInfo*> sharedLayers;    // retained, nail 1 first
    bool drawingStroke = false;
    stage::Vector<CategoryInfo*> categories;  // retained, file order
    std::unordered_map<std::string, std::string> relationship;
    RVLayer* penLayer = nullptr;  // not retained: a node of the finger layout
    float penSizeFactor = 1.0f;
    stage::Sprite* penMark = nullptr;   // retained: it moves between the pen-size sprites
    stage::Touch* heldTouch = nullptr;  // retained during a gradual-colour stroke
    stage::Point touchStart;
    unsigned int penSound = RVUtils::kNoEffect;  // the looped pen sound of a gradual stroke
    stage::Point nailInDraw{116, 12};            // the nail shape's position inside the paint area
};
