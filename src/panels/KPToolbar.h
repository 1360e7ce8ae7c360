// KPToolbar: a layer holding a row of buttons of two kinds (image menu items
// in its menu node, and framework sprites), which routes every press to one
// handler of its owner. It owns three conventions shared by all screens: the
// button tagged 3102 switches music and sound, the button tagged 3103 is the
// back button and is pressed by the device's back key, and the device's menu
// key is reported to the host (bridge action 16, at most once a second).
// Buttons are owned through the scene graph; the handler target is not
// retained. Main (GL) thread only.
#pragma once

#include <cstdint>
#include <string>

#include "framework/nodes/RVLayer.h"
#include "stage/base/Handlers.h"

namespace stage {
class Menu;
class MenuItemImage;
}  // namespace stage

class RVSprite;

namespace kp {

class KPToolbar : public RVLayer {
public:
    static constexpr int kMenuTag = 3100;
    static constexpr int kMusicItemTag = 3102;
    static constexpr int kBackItemTag = 3103;
    /// The bridge action the menu key sends, and the gap it keeps between two sends (ms).
    static constexpr int kMenuKeyAction = 16;
    static constexpr int64_t kMenuKeyInterval = 999;
    static constexpr const char* kDefaultMusicOnFile = "button/music_def_on.png";
    static constexpr const char* kDefaultMusicOffFile = "button/music_def_off.png";

    /// When the menu key was last reported (ms); 0 before the first time.
    static int64_t s_keyMenuClickedTime;

    /// `target` (not retained) and `selector` receive every pressed item; both may be null.
    static KPToolbar* create(stage::Ref* target, stage::SEL_MenuHandler selector);
    static KPToolbar* toolbar(stage::Ref* target, stage::SEL_MenuHandler selector) {
        return create(target, selector);
    }
    ~KPToolbar() override;

    // Operations added by the toolbar (slot order).
    /// The music switch toggles music and effects; then the owner's handler gets the item.
    virtual void onMenuClick(stage::Ref* item);
    virtual bool init(stage::Ref* target, stage::SEL_MenuHandler selector);

    // Engine overrides.
    /// Shows the current music state on the switch each time the toolbar enters the stage.
    void onEnter() override;
    /// Presses item 3103 when there is one.
    void keyBackClicked() override;
    /// Reports the menu key to the host, dropping presses within a second of the last report.
    void keyMenuClicked() override;

    /// An image menu item (autoreleased; null when the normal picture does
    /// not load). Empty selected or disabled names mean no such picture.
    static stage::MenuItemImage* createMenuItem(const std::string& normalFile,
                                                const std::string& selectedFile, float x, float y, int tag,
                                                float scale, const std::string& disabledFile,
                                                stage::Ref* target, stage::SEL_MenuHandler selector);
    /// An image item reporting to onMenuClick, added to the menu node; null when it cannot be made.
    stage::MenuItemImage* addMenuItem(const std::string& normalFile, const std::string& selectedFile, float x,
                                      float y, int tag, float scale, const std::string& disabledFile = "",
                                      int zOrder = 0);
    /// A sprite button reporting to onMenuClick, added to the toolbar. The
    /// separator and suffix are borrowed (the caller keeps them alive); null
    /// when the picture does not load.
    RVSprite* addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale,
                                const char* selectedSeparator, const char* suffix, int zOrder, int priority);
    /// The menu node's child with the tag, else the toolbar's own child, else null.
    stage::Node* getItemByTag(int tag) const;

    /// Pictures of the music switch; empty names use the default pictures.
    void setMusicButtonFile(const std::string& onFile, const std::string& offFile);
    /// Shows the picture of the current music state on item 3102.
    void musicButtonStatus();
    void resetMusicButtonStatus() { musicButtonStatus(); }

    stage::Menu* getMenu() const { return menu; }

protected:
    KPToolbar() = default;
    using RVLayer::init;
    /// Click handler of the sprite buttons.
    void onSpriteItemClick(stage::Node* node, void* data);

    stage::Menu* menu = nullptr;   // a child of the toolbar
    stage::Ref* target = nullptr;  // not retained
    stage::SEL_MenuHandler selector = nullptr;
    std::string musicOnFile;
    std::string musicOffFile;
};

}  // namespace kp
