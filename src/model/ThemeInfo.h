// ThemeInfo: one theme of a category of the hand configuration: its name,
// the folder of its item pictures, the folder of their icons and the number
// of items. A reference-counted record that retains its string objects.
// Main (GL) thread only.
#pragma once

#include "stage/base/Ref.h"
#include "stage/base/String.h"
#include "stage/base/Value.h"

class ThemeInfo : public stage::Ref {
public:
    /// An empty record (null names, no items), autoreleased.
    static ThemeInfo* create();
    /// Null for a null dictionary; otherwise a record read from "theme_name",
    /// "content_directory", "icon_directory" and "items_count" (an absent
    /// key reads as empty: a null-free empty name, 0 items).
    static ThemeInfo* themeInfoWithDict(const stage::ValueMap* dictionary);
    ~ThemeInfo() override;

    // Properties (slot order). Setters retain the new string and release the
    // old one; setting the string already held does nothing.
    virtual stage::String* getThemeName() const { return themeName; }
    virtual void setThemeName(stage::String* name);
    /// Item content path = ContentDirectory immediately followed by the item file name.
    virtual stage::String* getContentDirectory() const { return contentDirectory; }
    virtual void setContentDirectory(stage::String* directory);
    /// Icons are "%03i.png" in it; its token "current_theme" stands for the current theme.
    virtual stage::String* getIconDirectory() const { return iconDirectory; }
    virtual void setIconDirectory(stage::String* directory);
    virtual int getItemsCount() const { return itemsCount; }
    virtual void setItemsCount(int count) { itemsCount = count; }

    /// The theme name as text ("" when unset).
    const char* themeNameText() const { return themeName ? themeName->getCString() : ""; }

protected:
    ThemeInfo() = default;

    stage::String* themeName = nullptr;         // retained
    stage::String* contentDirectory = nullptr;  // retained
    stage::String* iconDirectory = nullptr;     // retained
    int itemsCount = 0;
};
