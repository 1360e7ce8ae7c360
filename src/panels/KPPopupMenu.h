// KPPopupMenu: a toolbar that works as a fan-out menu. One main button (tag
// 3101 by default) opens and closes two lists of buttons, one fanning out
// horizontally and one vertically, always towards the middle of the screen;
// closed buttons are stacked hidden behind the main one. The tag lists are
// owned by the menu; buttons are owned through the scene graph. Tags that
// name no existing button are skipped everywhere. Main (GL) thread only.
#pragma once

#include <memory>
#include <vector>

#include "panels/KPToolbar.h"

namespace kp {

class KPPopupMenu : public KPToolbar {
public:
    static constexpr int kDefaultMainItemTag = 3101;
    /// Duration of the fan-out and fold moves (s), and the delay before removeItem takes a button away.
    static constexpr float kMoveDuration = 0.2f;
    static constexpr float kRemoveDelay = 0.5f;

    static KPPopupMenu* create(stage::Ref* target, stage::SEL_MenuHandler selector);
    ~KPPopupMenu() override;

    /// The main button toggles the menu; then the owner sees the press.
    void onMenuClick(stage::Ref* item) override;

    /// Each setter closes the affected lists at once, so their buttons start hidden behind the main one.
    void setMainItemTag(int tag);
    int getMainItemTag() const { return mainItemTag; }
    /// Replaces the list with a copy of the `count` tags (none when `tags` is null).
    void setHorizontalItemTags(const int* tags, int count);
    void setVerticalItemTags(const int* tags, int count);
    /// 0 for a list that was never set.
    int getHorizontalItemCount() const;
    int getVerticalItemCount() const;
    void setButtonSpace(int space) { buttonSpace = space; }
    int getButtonSpace() const { return buttonSpace; }
    bool isOpened() const { return opened; }

    /// Opens the menu when closed; with `notify` the owner then receives the main item.
    void openMenu(bool notify);
    /// Closes an open menu (animated unless `immediately`; `immediately` also
    /// re-stacks a closed one); with `notify` the owner then receives the main item.
    void closeMenu(bool notify, bool immediately);
    void toggleMenu();
    /// Takes the button away (after the closing animation when the menu is
    /// open) and drops its tag from both lists.
    void removeItem(int tag);
    /// The main sprite button shows its "_opened" picture while open.
    void refreshMainItem();

protected:
    KPPopupMenu() = default;

    /// Places the existing buttons of `tags` one `step` apart from the main button.
    void openMenu(const std::vector<int>* tags, const stage::Point& step, bool immediately);
    /// Brings the existing buttons of `tags` back behind the main button.
    void closeMenu(const std::vector<int>* tags, bool immediately);
    void _openMenu();
    void _closeMenu(bool animated);

    int mainItemTag = kDefaultMainItemTag;
    std::unique_ptr<std::vector<int>> horizontalItemTags;  // owned; null until set
    std::unique_ptr<std::vector<int>> verticalItemTags;    // owned; null until set
    bool opened = false;
    int buttonSpace = 10;
};

}  // namespace kp
