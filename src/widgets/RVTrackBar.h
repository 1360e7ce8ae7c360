// RVTrackBar: a page indicator, a row of equal dots with a separate "selected"
// mark that sits on the dot of the current page and hides that dot. The dots
// and the mark are RVSprite children owned through the scene graph; every
// rebuild replaces them. The picture names are copied, so callers need not
// keep their texts alive. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVLayer.h"

class RVSprite;

class RVTrackBar : public RVLayer {
public:
    /// Tag of the selected mark; dot i has tag i.
    static constexpr int kSelectedTag = -1;

    static RVTrackBar* create();

    /// Stores the pictures (null: none), the scale of every dot and of the mark,
    /// and the gap between neighbouring dots (points); then rebuilds.
    void setSpriteFile(const char* dotFile, const char* selectedFile, float scale, float spacing);
    /// n <= 0: nothing; otherwise rebuilds with n dots and selects index 1
    /// (so a single dot shows no selection).
    void setCount(int n);
    int getCount() const { return count; }
    /// Out-of-range indices are ignored.
    void setSelectIndex(int index);
    int getSelectedIndex() const { return selectedIndex; }
    /// Discards every child and builds the dots and the hidden mark again; with
    /// no dot picture or no dots, nothing is built. The selection index keeps
    /// its value (nothing is shown selected until the next setSelectIndex).
    void recreateSprites();
    /// A new autoreleased bar with the same properties, pictures, count and selection.
    RVBase* clone(bool withEvents, bool deep) override;

    float getDotScale() const { return dotScale; }
    float getDotSpacing() const { return dotSpacing; }
    /// The mark, a child of the bar, or null when nothing is built.
    RVSprite* getSelectedSprite() const { return selectedSprite; }

protected:
    RVTrackBar() = default;
    bool init() override;

    int selectedIndex = -1;
    int count = 0;
    bool hasDotFile = false;
    std::string dotFile;
    bool hasSelectedFile = false;
    std::string selectedFile;
    float dotScale = 1.0f;
    float dotSpacing = 0;
    RVSprite* selectedSprite = nullptr;  // a child, owned through the scene graph
};
