// The real pack under strict assets: the home scene, then the design scene
// with three themes, items of several categories on the hand and on a nail,
// and a sticker's held buttons (whose pressed looks are optional pictures)
// meet no missing or corrupt asset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "MakeupSceneFixture.h"
#include "app/Welcome.h"
#include "framework/loading/RVLayerJson.h"
#include "model/GeometryLayer.h"
#include "model/ModelLayer.h"
#include "stage/services/FileUtils.h"

namespace designtest {
namespace {

// Keeps strict assets on for the body of a test and collects each reported fault as one line of
// path and reason. The list is touched only under the mutex, so a report from another thread
// cannot collide with the test reading it.
class StrictAssetsSceneTest : public MakeupSceneFixture {
protected:
    void SetUp() override {
        MakeupSceneFixture::SetUp();
        files()->setStrictAssets(true);
        files()->setAssetFaultHandler([this](const std::string& path, const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            faults.push_back(path + " " + what);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, while the FileUtils instance outlives it. Left in
        // place, a later fault would write into a destroyed list.
        files()->setAssetFaultHandler({});
        files()->setStrictAssets(false);
        MakeupSceneFixture::TearDown();
    }
    static stage::FileUtils* files() { return stage::FileUtils::getInstance(); }
    // Returns a copy made under the lock, so the caller can examine it without holding the mutex.
    std::vector<std::string> seenFaults() {
        std::lock_guard<std::mutex> lock(mutex);
        return faults;
    }
    void tapItemAndWait(const std::string& category, const std::string& theme, int n) {
        tapItem(category, theme, n);
        stepSeconds(0.6);
    }

    std::mutex mutex;
    std::vector<std::string> faults;
};

TEST_F(StrictAssetsSceneTest, HomeAndDesignScenesMeetNoMissingOrCorruptAsset) {
    stage::Scene* home = Welcome::scene();
    ASSERT_NE(home, nullptr);
    director()->replaceScene(home);
    stepSeconds(3);

    enterAndChooseTheme("live");
    for (const char* theme : {"live", "festival", "wedding"}) {
        SCOPED_TRACE(theme);
        // enterAndChooseTheme has already put on live, so only the other two go through the
        // chooser.
        if (std::string(theme) != "live") {
            openCategory("btn_theme#theme");
            tapThemePicture(theme);
            stepSeconds(2.1);  // a second choice within two seconds would be ignored
        }
        openCategory("btn_pure#pure_color");
        tapItemAndWait("pure_color", theme, 3);
        openCategory("btn_bracelet#bracelet");
        tapItemAndWait("bracelet", "common", 2);
    }

    tapNode(makeup->getCurrentHand()->getHandLayout()->getSubLayerByKey("click_rect_2"));
    stepSeconds(0.5);
    openCategory("btn_glisten#glisten_color");
    tapItemAndWait("glisten_color", "wedding", 4);
    openCategory("btn_gem#diamond");
    tapItemAndWait("diamond", "wedding", 3);
    // The buttons below need a sticker to act on; without one the loop would prove nothing.
    ASSERT_FALSE(makeup->getCurrentHand()->getCurrentSharedLayer()->geometryLayer->getStickers().empty());
    for (const char* button : {"pop_cw_rotate", "pop_zoomin", "pop_zoomout", "pop_ccw_rotate"}) {
        stage::Node* node = makeup->getUINode(button);
        ASSERT_NE(node, nullptr) << button;
        // The touch stays down for 0.3 s, so the pressed look is really asked for. Each press gets
        // a fresh touch id.
        begin(++touchId, centreOf(node));
        stepSeconds(0.3);
        end(touchId, centreOf(node));
        stepSeconds(0.3);
    }
    stepSeconds(2);

    EXPECT_THAT(seenFaults(), testing::IsEmpty());
    // An empty fault list means something only if strict mode was still on at the end.
    EXPECT_TRUE(files()->isStrictAssets());
}

}  // namespace
}  // namespace designtest
