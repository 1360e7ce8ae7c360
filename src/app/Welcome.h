// Welcome: the home scene. A title layout with a pulsing play button (which
// fades to the design scene after a short sparkle), a bottom bar with the
// weekly-award crown, the information button and the hidden back item, and
// two modal dialogs: information (from a node description) and weekly award
// (a layout with the days left until the week's award). It also drives the
// host's cross-promotion button, the banner and the interstitial shown when
// play is pressed (never on the very first play after installation).
// Every node is owned through the scene graph; the fields below are borrowed
// pointers into it. Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Geometry.h"
#include "stage/core/Layer.h"

namespace stage {
class LabelTTF;
class Node;
class ParticleSystem;
class Scene;
}  // namespace stage

namespace kp {
class KPModalDialog;
class KPToolbar;
}  // namespace kp

class HomeDesigns;
class RVLayerJson;
class RVSprite;

class Welcome : public stage::Layer {
public:
    // Bar items.
    static constexpr int kCrownTag = 114;
    static constexpr int kInfoTag = 126;
    static constexpr int kMusicTag = 3102;
    static constexpr int kBackTag = 3103;
    // Buttons of the information dialog.
    static constexpr int kInfoCloseTag = 0;
    static constexpr int kInfoLikeUsTag = 1;
    static constexpr int kInfoContactUsTag = 2;
    static constexpr int kInfoRateTag = 3;
    /// The information panel's scale on a 3:4 screen (times TO_SCALE_WIDTH elsewhere).
    static constexpr float kInfoDialogScale = 1.3f;
    /// Touch priorities of the bar and information buttons, and of the award buttons.
    static constexpr int kBarTouchPriority = -128;
    static constexpr int kAwardTouchPriority = -300;
    /// Play is accepted once a second; the switch starts 1 s after it and fades for 0.5 s.
    static constexpr long kPlayClickInterval = 1000;
    static constexpr float kSceneSwitchDelay = 1.0f;
    static constexpr float kSceneFadeDuration = 0.5f;
    /// The interstitial on play is asked for at most once in this many ms.
    static constexpr long kInterstitialInterval = 3000;
    static constexpr long kBarClickInterval = 500;
    /// The stored flag that is true until the first play after installation.
    static constexpr const char* kFirstPlayKey = "isFirstPlay";

    /// A new scene holding one Welcome (autoreleased); null when it cannot be made.
    static stage::Scene* scene();
    static Welcome* create();

    /// Day of the week of a Gregorian date: 1 = Monday … 7 = Sunday.
    static unsigned weekDay(unsigned year, unsigned month, unsigned day);
    /// Days until the award closes for a week day (6 … 1, and 7 on Sunday).
    static int daysLeft(unsigned weekDayNumber);
    /// "%i  Days", or "%i  Day" for one.
    static std::string daysLeftText(int days);

    // Engine overrides.
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Handlers.
    void onPlayGame(stage::Node* node, void* data);
    void showMakeupScene(float dt);
    void onBottomBarClicked(stage::Ref* item);
    void onInfoDialogClick(stage::Node* node, void* data);
    void uploadAward(stage::Node* node, void* data);
    void closeAwardDialog(stage::Node* node, void* data);

    // Borrowed views of the scene's parts (tests and the design scene's return).
    RVLayerJson* getHomeLayout() const { return homeLayout; }
    RVLayerJson* getAwardLayout() const { return awardLayout; }
    kp::KPModalDialog* getInfoDialog() const { return infoDialog; }
    kp::KPModalDialog* getAwardDialog() const { return awardDialog; }
    kp::KPToolbar* getBottomBar() const { return bottomBar; }
    RVSprite* getCrownButton() const { return crownButton; }
    stage::LabelTTF* getDayLabel() const { return dayLabel; }
    /// The continue and gallery buttons (the designs kept on disk).
    HomeDesigns* getDesigns() const { return designs; }

protected:
    Welcome() = default;
    void initBottomBar();
    void initAwardDialog();
    /// Starts the crown's bob from its place in the bar.
    void startCrownBobbing();
    void stopCrownBobbing();

    RVLayerJson* homeLayout = nullptr;
    RVLayerJson* awardLayout = nullptr;
    kp::KPModalDialog* infoDialog = nullptr;
    kp::KPModalDialog* awardDialog = nullptr;
    kp::KPToolbar* bottomBar = nullptr;
    RVSprite* crownButton = nullptr;
    stage::Point crownPlace;  // the crown's place in the bar; the bob starts from here
    stage::LabelTTF* dayLabel = nullptr;
    stage::ParticleSystem* tapParticle = nullptr;  // made on the first play tap, restarted on later ones
    HomeDesigns* designs = nullptr;                // a child
};
