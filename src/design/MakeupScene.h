// MakeupScene: the design scene, the layer on which the player decorates a
// pair of hands. It owns the two hands (model layers, tags 1 and 2) and
// everything around them: the background, the bottom toolbar with the
// two-page category menu and its slide button, the item panel with its paged
// item list, the hand and finger control panels with their slide-in skin and
// sticker panels, the top-left pop-up menu, the theme chooser, a fireworks
// particle and an invisible layer catching taps on empty space.
//
// The code is split by concern: set-up, entry and exit (MakeupScene.cpp);
// the delegates and the panel operations (MakeupScenePanels.cpp); the
// category menus and item lists (MakeupSceneMenus.cpp); the control panels,
// the pop-up menu and the host's answers (MakeupSceneControls.cpp); themes
// and the chooser (MakeupSceneThemes.cpp); the snapshot and its sharing
// buttons (MakeupSceneSnapshot.cpp); the show stage and the photo frame
// (MakeupSceneShow.cpp); the tutorial hints (MakeupSceneTutorial.cpp).
//
// Every node is owned through the scene graph; the node fields are borrowed
// pointers into it, except the two highlights (retained: they move between
// parents) and `uiNodes` (retains what it names). A host answer that is still
// pending when the scene goes away is dropped (the handler slot is cleared).
// The process-wide flags outlive the scene. Main (GL) thread only.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "design/DNScrollViewDelegate.h"
#include "framework/nodes/RVBase.h"
#include "model/ModelLayerDelegate.h"
#include "model/PageType.h"
#include "stage/base/Geometry.h"
#include "stage/base/Map.h"
#include "stage/base/Value.h"
#include "stage/core/Layer.h"

namespace stage {
class LayerColor;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
}  // namespace stage

namespace kp {
class KPPopupMenu;
class KPSnapshotLayer;
}  // namespace kp

class DNPageControl;
class DNScrollView;
class ModelLayer;
class RVLayer;
class RVLayerJson;
class RVSprite;

class MakeupScene : public stage::Layer, public ModelLayerDelegate, public DNScrollViewDelegate {
public:
    // ---- Tags of the pop-up menu's items.
    static constexpr int kMainPopTag = 3101;
    static constexpr int kMusicTag = 3102;
    static constexpr int kHiddenHomeTag = 3103;
    static constexpr int kHomeTag = 107;
    static constexpr int kResetTag = 106;
    static constexpr int kCameraTag = 112;
    static constexpr int kPhotoTag = 109;
    static constexpr int kContestTag = 114;
    static constexpr int kMoreGameTag = 125;
    // ---- Tags of the questions asked through the host.
    static constexpr int kAskApplyAll = 132;
    static constexpr int kAskNailShape = 133;
    static constexpr int kAskApplyBoth = 134;
    static constexpr int kAskReset = 106;
    static constexpr int kAskHome = 107;
    static constexpr int kWelcomeMessage = 137;
    static constexpr int kAskContest = 135;
    // ---- Tags of the snapshot's buttons.
    static constexpr int kSnapshotCloseTag = 3104;
    static constexpr int kSnapshotMailTag = 102;
    static constexpr int kSnapshotFacebookTag = 104;
    static constexpr int kSnapshotAlbumTag = 110;
    static constexpr int kSnapshotContestTag = 136;
    /// Snapshot kinds: a finger page (or the show stage's picture), a hand page.
    static constexpr int kSnapshotFinger = 3;
    static constexpr int kSnapshotHand = 4;
    // ---- Tags of the hands and of the chooser's modes.
    static constexpr int kLeftHandTag = 1;
    static constexpr int kRightHandTag = 2;
    static constexpr int kChooserThemes = 0;
    static constexpr int kChooserFrameCamera = 1;
    static constexpr int kChooserFrameAlbum = 2;
    // ---- Touch priorities (smaller values are offered touches first).
    static constexpr int kPanelPriority = -100;
    static constexpr int kPanelButtonPriority = -101;
    static constexpr int kPopMenuPriority = -128;
    static constexpr int kMenuStripPriority = -10;
    static constexpr int kChooserPriority = -1010;
    static constexpr int kChooserPagePriority = -990;
    static constexpr int kChooserPicturePriority = -1002;
    static constexpr int kBlockerPriority = -10000;
    /// After the items and the list (0), before the empty-space layer.
    static constexpr int kItemPanelPriority = 50;
    static constexpr int kEmptySpacePriority = 100;
    // ---- Sizes and times (design units, seconds, milliseconds).
    static constexpr float kItemPanelWidth = 768;
    static constexpr float kItemPanelHeight = 377;
    static constexpr float kMenuStripHeight = 120;
    /// The empty-space layer starts this high above the visible bottom.
    static constexpr float kEmptySpaceBottom = 330;
    static constexpr float kPanelMoveDuration = 0.3f;
    static constexpr float kBounceDuration = 0.1f;
    static constexpr float kBounceDistance = 20;
    static constexpr float kSkinPanelOut = 100;
    static constexpr float kFingerPanelOut = 200;
    static constexpr long kButtonClickInterval = 500;
    static constexpr long kThemeClickInterval = 2000;
    static constexpr float kChooserDemoDuration = 2.0f;
    static constexpr float kWelcomeDelay = 0.6f;
    static constexpr long kScreenShotInterval = 2000;
    static constexpr int kSnapshotZOrder = 1000;
    static constexpr int kLogoZOrder = 10000;
    static constexpr int kTutorialZOrder = 11;
    static constexpr int kActionSheetPriority = -900;
    static constexpr int kActionSheetButtonPriority = -1000;
    /// The composed photo frame, in the host's temporary folder.
    static constexpr const char* kPhotoFrameFile = "photo_frame.png";
    /// The stored skin number (1 … 4; anything else shows skin 1).
    static constexpr const char* kSkinKey = "hand_skin";

    /// The chooser's themes, in page order.
    static constexpr const char* kThemeNames[6] = {"live",     "stage",    "wedding",
                                                   "princess", "festival", "dinnerParty"};

    // ---- Process-wide flags (one value for the whole process).
    /// The theme chooser has been closed once; it no longer opens on entry.
    static bool s_themeChooserLeft;
    /// The photo-frame chooser has shown its scrolling demonstration.
    static bool s_showChooserDemoDone;
    static bool s_welcomeShown;
    /// Tutorial state, kept here for the hints.
    static bool s_ringsHintDone;
    static bool s_fingerHintDone;
    static int s_hintFrameIndex;
    /// Back to a new process (tests).
    static void resetStateForTests();

    /// A new scene holding one MakeupScene (autoreleased), or null.
    static stage::Scene* scene();
    static MakeupScene* create();
    ~MakeupScene() override;

    // Engine overrides.
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // ModelLayerDelegate (slot order).
    void modelLayerEndSwitchItem(ModelLayer* layer, const char* category) override;
    void modelLayerTurnedToPage(_PageType page) override;
    void changePopImage(RVSprite* sprite) override;
    // DNScrollViewDelegate (slot order).
    void scrollViewDidEndDecelerating(DNScrollView* view) override;
    void scrollToAnotherPage(DNScrollView* view, int page) override;

    // ---- Panel operations. Each keys on the panel's enabled state, so asking
    // for the state a panel is already in does nothing.
    /// Slides the item panel up (true) or down.
    void setBottonFrameIsVisible(bool visible);
    /// Fades the toolbar's slide button in or out.
    void setUpdownIsVisible(bool visible);
    /// The skin panel slides in from the right with a small bounce, or out.
    void sethandPopUIIsVisible(bool visible);
    /// The sticker panel, likewise.
    void setfingerPopUIIsVisible(bool visible);
    void setScrollItemsClickAble();
    void setScrollItemsClickDisable();
    /// Drops the cached textures no node uses.
    void clearMemory(float dt);

    // ---- Handlers of the scene's own nodes.
    void upDownBtnDone(stage::Node* node, void* data);
    void uiControlLayerClicked(stage::Node* node, void* data);
    void checkAdsShowState(float dt);

    // ---- Menus and item lists.
    void menuClicked(stage::Node* node, void* data);
    /// Rebuilds the item list for the current hand's current category.
    void loadScrollItems();
    void menuItemClicked(stage::Node* node, void* data);
    void setupFlowePrintImage(stage::Node* node, void* data);
    /// The centre of item `index` (0-based) in its page, for a list `width` wide.
    static stage::Point itemGridPosition(int index, float width);

    // ---- Hand and finger panels, the pop-up menu, the host's answers.
    void handUIButtonDone(stage::Node* node, void* data);
    void switchSkinColor(stage::Node* node, void* data);
    void fingerUIButtonDone(stage::Node* node, void* data);
    void fingerUIPopButtonDone(stage::Node* node, void* data);
    void fingerUIButtonTouchAble(stage::Node* node, void* data);
    void fingerUIButtonTouchEnd(stage::Node* node, void* data);
    bool fingerUIButtonWillMove(stage::Node* node, void* data);
    void onPopmenuButtonsClicked(stage::Ref* item);
    void alertMsgCallbackDone(int tag, const char* answer);
    void onDialogCallBack(int tag, const char* answer);
    void moveMoreGameButton();

    // ---- Themes and the chooser.
    /// Opens (show) or closes the chooser of `mode`; closing is animated or at once.
    void setupOptionalThemes(bool show, int mode, bool animated);
    void changeToAnotherTheme(stage::Node* node, void* data);
    void leaveOptionalThme(stage::Node* node, void* data);
    void showWelcome(float dt);

    // ---- Snapshot and sharing.
    /// Hides the controls, captures the hands with a logo in the corner away
    /// from the thumb and shows the capture; at most once every 2 s.
    void screenShot();
    /// Replaces the snapshot layer by a new one with the buttons of `kind`.
    void setSnapShotLayer(int kind);
    /// Hides (false) or shows again the controls, menus and banner around a snapshot.
    void doEventBeginOrEndScreenShot(bool show);
    /// A snapshot button (close, mail, upload, album, contest); false for other tags.
    bool snapshotButtonClicked(int tag);
    /// The contest's entry mail, once the player agreed.
    void sendContestEntry();

    // ---- Show stage and photo frame.
    /// The camera-or-album sheet next to the pop-up menu's camera item at `point`.
    void showActionSheet(const stage::Point& point);
    void removeActionSheet(stage::Node* node, void* data);
    void showWithCamera(stage::Node* node, void* data);
    void showWithAlbum(stage::Node* node, void* data);
    void photoFramePicked(stage::Node* node, void* data);
    /// Composes both hands and the skin into the frame of `theme` and writes it
    /// (off the frame) to the temporary folder; the path, or empty when nothing
    /// could be composed. `photoFrameWritten` runs once the file is whole.
    std::string savePhotoFrame(const char* theme);
    /// The frame's skin picture for a hand skin file: the one of the same
    /// number 1 … 4 ("…003.png": skin 3), else skin 1.
    static std::string frameSkinFile(const std::string& handSkinFile);
    /// Hands the written photo frame to the host's camera screen, once.
    void showARCCamera();
    /// The host's finished picture, presented like a snapshot.
    void showCameraPicture(const char* path);

    // ---- Tutorial.
    /// Shows the nail hint or the ring hint that the state calls for, and
    /// removes the hint layout once neither can show again.
    void showTutorial();

    // ---- Borrowed views (tests and the other parts of the scene).
    stage::Node* getUINode(const std::string& name) const { return uiNodes.at(name); }
    ModelLayer* getLeftHand() const { return leftHand; }
    ModelLayer* getRightHand() const { return rightHand; }
    ModelLayer* getCurrentHand() const { return currentHand; }
    ModelLayer* getOtherHand() const;
    DNScrollView* getMenuScroller() const { return menuScroller; }
    DNScrollView* getItemsScroller() const { return itemsScroller; }
    DNScrollView* getThemeScroller() const { return themeScroller; }
    DNPageControl* getItemsPageControl() const { return itemsPageControl; }
    DNPageControl* getThemePageControl() const { return themePageControl; }
    stage::LayerColor* getThemeDimLayer() const { return themeDimLayer; }
    kp::KPPopupMenu* getPopMenu() const { return popMenu; }
    RVLayer* getHandUI() const { return handUI; }
    RVLayer* getHandPopUI() const { return handPopUI; }
    RVLayer* getFingerUI() const { return fingerUI; }
    RVLayer* getFingerPopUI() const { return fingerPopUI; }
    RVLayer* getEmptySpaceLayer() const { return emptySpaceLayer; }
    RVSprite* getMenuHighlight() const { return menuHighlight; }
    RVSprite* getItemHighlight() const { return itemHighlight; }
    stage::ParticleSystem* getFireworks() const { return fireworks; }
    bool isShowingAds() const { return showAds; }
    kp::KPSnapshotLayer* getSnapshotLayer() const { return snapshotLayer; }
    RVLayer* getActionSheet() const { return actionSheet; }
    RVLayerJson* getTutorialLayer() const { return tutorialLayer; }
    bool isHandHintOn() const { return handHint; }
    bool isRingsHintOn() const { return ringsHint; }
    const std::string& getPhotoFramePath() const { return photoFramePath; }
    const std::string& getPhotoSource() const { return photoSource; }
    int getSkinChoice() const { return skinChoice; }

protected:
    MakeupScene();

    void initMenus();
    void initHands();
    /// Opens the design the home scene chose, if any (hands, theme,
    /// background and current hand), and keeps the design on disk as the
    /// child works (an autosave layer).
    void keepDesign();
    /// The theme's pictures on both hands and every node the theme table names.
    void applyTheme(const std::string& theme);
    /// The hand button's picture after a switch: it shows the other hand.
    void showOtherHandOn(RVSprite* button);
    void initPopMenu();
    void initParticles();
    /// Takes a panel out of the layout and puts it on the scene at the same place.
    void reChildUI(RVLayer* panel);
    void attachMenuTouchEvents(RVLayerJson* layout, RVLayer* page);
    /// The named buttons of a panel, tagged 1, 2, … in order, with the pressed
    /// look, the panel buttons' priority and `handler`; missing ones are skipped.
    void attachPanelButtons(RVLayerJson* layout, std::initializer_list<const char*> names,
                            SEL_RVTouchHandler handler);
    /// Adds a node to uiNodes when it exists.
    void keepUINode(const std::string& name, stage::Node* node);
    /// Shows or hides one of the two slide-in panels, `outX` being its hidden x.
    void slidePanel(RVLayer* panel, bool visible, bool recursive, float outX);
    /// Makes `other` the hand being designed and hides the highlights.
    void showHand(ModelLayer* other);
    /// A page of the item list: the frame of `theme`, laid out by the scroller.
    RVSprite* addItemPage(const char* theme);
    /// Replaces the list by the flower-print palette of the pattern `base` ("005").
    void loadFlowerPalette(const std::string& base);
    /// The current hand's theme name ("live" when unset).
    std::string currentThemeName() const;
    /// Loads `file` into the named node of uiNodes when it is a sprite.
    void loadUINodePicture(const std::string& name, const std::string& file);
    /// Shows another background picture, drawn without blending.
    void loadBackground(const std::string& file);
    static void drawOpaque(RVSprite* sprite);
    /// Shows the snapshot layer's capture of `area` of this scene (empty: all of it).
    void presentSnapshot(int kind, const stage::Rect& area, bool withFlash);
    /// The photo frame's file is whole (or could not be written).
    void photoFrameWritten(bool written);

    DNPageControl* itemsPageControl = nullptr;   // a child of the item panel
    DNScrollView* menuScroller = nullptr;        // a child of the toolbar
    DNScrollView* itemsScroller = nullptr;       // a child of the item panel
    DNScrollView* themeScroller = nullptr;       // a child while the chooser is shown
    stage::LayerColor* themeDimLayer = nullptr;  // a child while the chooser is shown
    DNPageControl* themePageControl = nullptr;   // a child once made
    stage::ParticleSystem* fireworks = nullptr;  // a child
    RVSprite* menuHighlight = nullptr;           // retained
    RVSprite* itemHighlight = nullptr;           // retained
    kp::KPPopupMenu* popMenu = nullptr;          // a child
    RVLayer* handUI = nullptr;                   // the four panels: children
    RVLayer* handPopUI = nullptr;
    RVLayer* fingerUI = nullptr;
    RVLayer* fingerPopUI = nullptr;
    RVLayer* emptySpaceLayer = nullptr;  // a child
    RVSprite* background = nullptr;      // a child
    ModelLayer* leftHand = nullptr;      // children
    ModelLayer* rightHand = nullptr;
    ModelLayer* currentHand = nullptr;              // one of the two
    stage::Map<std::string, stage::Node*> uiNodes;  // retained
    stage::ValueMap themeConfig;
    stage::ValueMap showConfig;
    bool showAds = false;
    int adsVisible = 0;
    bool handHint = false;
    bool ringsHint = false;
    int skinChoice = 0;
    kp::KPSnapshotLayer* snapshotLayer = nullptr;  // a child while a snapshot exists
    RVLayer* actionSheet = nullptr;                // a child while the sheet is shown
    RVLayerJson* tutorialLayer = nullptr;          // a child while a hint can show
    std::string photoFramePath;
    std::string photoSource;
    /// The photo frame is still being written; the camera waits for it.
    bool photoFramePending = false;
    bool cameraWaiting = false;
    /// Expires with the scene: a photo frame written later reaches no scene that is gone.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};
