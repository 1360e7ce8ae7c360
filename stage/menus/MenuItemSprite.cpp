/*
 * Shows one of up to three child nodes according to the enabled and selected flags kept by the
 * base item. Every image change goes through replaceImage, and each change of image or flag ends
 * in updateImagesVisibility, which picks the node to show and hides the others.
 */
#include "stage/menus/MenuItemSprite.h"

#include "stage/base/Create.h"

namespace stage {

namespace {
enum ImageTag { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       Ref* target, SEL_MenuHandler selector) {
    return makeAutoreleased(new MenuItemSprite(), &MenuItemSprite::initWithImages, normalImage, selectedImage,
                            disabledImage, target, selector);
}

bool MenuItemSprite::initWithImages(Node* normalImage, Node* selectedImage, Node* disabledImage, Ref* target,
                                    SEL_MenuHandler selector) {
    if (!normalImage || !initWithTarget(target, selector)) return false;
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same node again must stop here: going on would remove the very child that was
    // just set.
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(Point(0, 0));
    }
    if (slot) removeChild(slot, true);
    // The slot is a reference to the member, so the new pointer has to be stored before the
    // visibility update, which reads the members and would otherwise touch the removed node.
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image, kNormalTag);
    // Removing the normal image leaves the content size as it was.
    if (normalImage_) setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, kSelectedTag); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabledImage_, image, kDisabledTag); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected: a disabled item held by a finger shows the disabled image, or
    // the normal one if there is none, but not the selected one.
    Node* shown = normalImage_;
    if (!enabled_ && disabledImage_) shown = disabledImage_;
    if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) image->setVisible(image == shown);
    }
}

void MenuItemSprite::setOpacity(uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) image->setOpacity(opacity);
    }
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image) image->setColor(color);
    }
}

}  // namespace stage
