// A menu item shown by up to three nodes (usually sprites): the normal image,
// the selected image while a finger holds it, and the disabled image while it
// is disabled; a missing selected or disabled image falls back to the normal
// one. The images are children placed at the item's bottom-left corner, and
// the item takes the normal image's content size. Any image can be replaced
// later (the old one is removed with clean-up). Colour and opacity go to all
// images. Main thread only.
#pragma once

#include "stage/menus/MenuItem.h"

namespace stage {

class MenuItemSprite : public MenuItem {
public:
    /// Null when there is no normal image. The other images may be null.
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Ref* target,
                                  SEL_MenuHandler selector) {
        return create(normalImage, selectedImage, nullptr, target, selector);
    }
    bool initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                        SEL_MenuHandler selector);

    /// Owned through the scene graph (children of the item).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;

protected:
    MenuItemSprite() = default;

private:
    void replaceImage(Node*& slot, Node* image, int tag);
    void updateImagesVisibility();

    Node* normalImage_ = nullptr;    // a child
    Node* selectedImage_ = nullptr;  // a child
    Node* disabledImage_ = nullptr;  // a child
};

}  // namespace stage
