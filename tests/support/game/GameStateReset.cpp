// Adds the game library's process-wide state to the test environment's
// resets: the design writers still finishing a save, the bridge transport, RVUtils's slots, flags and sound
// state, RVBase's shared touch values, RVButton's defaults, the game's music memory, the design scene's and
// the parents' gate's flags, and the skeleton data no node uses; and the widgets' layout kinds are
// registered. Linked into every test program of the library, so that every fixture built on the test
// environment starts from it.
#include "app/Common.h"
#include "design/MakeupScene.h"
#include "framework/nodes/RVBase.h"
#include "framework/nodes/RVButton.h"
#include "framework/skeleton/RVSkeletonDataCache.h"
#include "framework/utils/RVBridgeTransport.h"
#include "framework/utils/RVUtils.h"
#include "model/DesignAutosave.h"
#include "panels/KPForParent.h"
#include "support/TestEnvironment.h"
#include "widgets/RVScrollLayer.h"

namespace {

void resetGameState() {
    // Before the file utilities go: a scene that left may still be writing.
    DesignAutosave::waitForAllWriters();
    RVBridgeTransport::install(nullptr);
    RVUtils::resetStateForTests();
    RVBase::globalMovingTouchId = -1;
    RVBase::toggleSelectedObj = nullptr;
    RVButton::setClickEffectDefault(kClickEffectNone);
    RVButton::setClickButtonSoundName("button");
    Common::resetStateForTests();
    MakeupScene::resetStateForTests();
    kp::KPForParent::resetStateForTests();
    // Before the engine's caches go: the entries hold page textures.
    RVSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
}

// The widgets register their layout kinds at start-up, as the application does.
const bool s_added = (stage::test::addStateReset(resetGameState), RVScrollLayer::registerLayoutKinds(), true);

}  // namespace
