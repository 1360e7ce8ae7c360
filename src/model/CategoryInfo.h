// CategoryInfo: one category of the hand configuration (polish colours,
// stickers, rings, the background...): where its operating sprites live,
// what choosing one of its items does (the makeup mode), its themes, the pen
// settings of painting categories, and what the model layer last loaded
// into it. A reference-counted record that retains its strings and themes.
// Main (GL) thread only.
#pragma once

#include "model/ThemeInfo.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/base/String.h"
#include "stage/base/Value.h"
#include "stage/base/Vector.h"

class CategoryInfo : public stage::Ref {
public:
    /// A record with the constructor values (PenOpacity 255, PenScale 1), autoreleased.
    static CategoryInfo* create();
    /// Null for a null dictionary; otherwise a record read key by key
    /// ("category_name", "layer_type", "makeup_mode", "cancel_able",
    /// "pen_rotate", "pen_step", "pen_opacity", "pen_scale", "themes"). Every
    /// key is read: an absent one reads as the empty string, so as 0, false
    /// or 0.0. Only "cancel_able" and "pen_rotate" equal to 1 are true.
    static CategoryInfo* cateInfoWithDict(const stage::ValueMap* dictionary);
    ~CategoryInfo() override;

    // Properties (slot order). String setters retain the new string and
    // release the old one; setting the string already held does nothing.
    virtual stage::String* getCategoryName() const { return categoryName; }
    virtual void setCategoryName(stage::String* name);
    /// "shared_layer", "finger", or anything else for the hand layout.
    virtual stage::String* getLayerType() const { return layerType; }
    virtual void setLayerType(stage::String* type);
    virtual const stage::Vector<ThemeInfo*>& getThemes() const { return themes; }
    virtual void setThemes(const stage::Vector<ThemeInfo*>& list) { themes = list; }
    /// The content file of the item last loaded for the category, or null.
    virtual stage::String* getSpriteFileName() const { return spriteFileName; }
    virtual void setSpriteFileName(stage::String* file);
    virtual int getZorder() const { return zorder; }
    virtual void setZorder(int z) { zorder = z; }
    virtual stage::Point getPosition() const { return position; }
    virtual void setPosition(stage::Point p) { position = p; }
    virtual float getScale() const { return scale; }
    virtual void setScale(float s) { scale = s; }
    virtual float getRotation() const { return rotation; }
    virtual void setRotation(float degrees) { rotation = degrees; }
    /// A MakeupMode value; unknown values load nothing.
    virtual int getMakeupMode() const { return makeupMode; }
    virtual void setMakeupMode(int mode) { makeupMode = mode; }
    /// Item "001.png" of a cancel-able category is its "none" item.
    virtual bool getCancelAble() const { return cancelAble; }
    virtual void setCancelAble(bool able) { cancelAble = able; }
    virtual int getDrawStep() const { return drawStep; }
    virtual void setDrawStep(int step) { drawStep = step; }
    virtual int getPenOpacity() const { return penOpacity; }
    virtual void setPenOpacity(int opacity) { penOpacity = opacity; }
    virtual float getPenScale() const { return penScale; }
    virtual void setPenScale(float s) { penScale = s; }
    virtual bool getPenAutoRotate() const { return penAutoRotate; }
    virtual void setPenAutoRotate(bool on) { penAutoRotate = on; }

    /// The first theme named exactly `name`, or null (also for a null name).
    ThemeInfo* getTheme(const char* name) const;

    /// The category name, layer type and sprite file as text ("" when unset).
    const char* nameText() const { return categoryName ? categoryName->getCString() : ""; }
    const char* layerTypeText() const { return layerType ? layerType->getCString() : ""; }
    const char* spriteFileText() const { return spriteFileName ? spriteFileName->getCString() : ""; }

protected:
    CategoryInfo() = default;

    stage::String* categoryName = nullptr;    // retained
    stage::String* layerType = nullptr;       // retained
    stage::Vector<ThemeInfo*> themes;         // retained
    stage::String* spriteFileName = nullptr;  // retained
    int zorder = 0;
    stage::Point position;
    float scale = 0;
    float rotation = 0;
    int makeupMode = 0;
    bool cancelAble = false;
    int drawStep = 0;
    int penOpacity = 255;
    float penScale = 1.0f;
    bool penAutoRotate = false;
};
