// A MenuItemSprite whose images are sprites of picture files (normal,
// selected, disabled; empty names mean no such image). Main thread only.
#pragma once

#include <string>

#include "stage/menus/MenuItemSprite.h"

namespace stage {

class MenuItemImage : public MenuItemSprite {
public:
    /// Null when the normal picture does not load; a selected or disabled
    /// picture that does not load is left out (logged by the texture cache).
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                 SEL_MenuHandler selector) {
        return create(normalFile, selectedFile, "", target, selector);
    }
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);

    /// A new sprite of the picture as the normal image; nothing changes when it does not load.
    void setNormalImageFile(const std::string& file);

protected:
    MenuItemImage() = default;
};

}  // namespace stage
