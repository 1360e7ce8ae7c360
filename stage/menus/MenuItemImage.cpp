/*
 * Turns picture file names into sprites and passes them to the MenuItemSprite set-up, with only
 * the normal picture being required.
 */
#include "stage/menus/MenuItemImage.h"

#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/nodes/Sprite.h"

namespace stage {

namespace {
// An empty name gives null without a load attempt, which is how optional pictures are left out.
Sprite* spriteOrNull(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
    return makeAutoreleased(new MenuItemImage(), &MenuItemImage::initWithFiles, normalFile, selectedFile,
                            disabledFile, target, selector);
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
    Sprite* normal = spriteOrNull(normalFile);
    // Checked before the other two pictures are loaded, so a failing item costs no more loads.
    if (!normal) {
        log(kLogWarn, "MenuItemImage", "no picture %s", normalFile.c_str());
        return false;
    }
    return initWithImages(normal, spriteOrNull(selectedFile), spriteOrNull(disabledFile), target, selector);
}

void MenuItemImage::setNormalImageFile(const std::string& file) {
    // Null is filtered out because setNormalImage would take it as a request to remove the current
    // image.
    if (Sprite* sprite = spriteOrNull(file)) setNormalImage(sprite);
}

}  // namespace stage
