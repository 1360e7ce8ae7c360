// Test set-up of the design scene's snapshot and show stage: the design
// scene fixture with a GL renderer for the captures (skipped where no
// headless GL context can be made), a temporary folder (action 40) and an
// album folder (action 5) of the test's own, helpers that press the pop-up menu's items
// and the snapshot's buttons as a player would, and the count of pixels two
// captures differ by in a box. Main thread only.
#pragma once

#include <filesystem>
#include <string>

#include "MakeupSceneFixture.h"
#include "framework/utils/RVScreenshotWriter.h"
#include "panels/KPPopupMenu.h"
#include "panels/KPSnapshotLayer.h"
#include "stage/image/Image.h"
#include "support/GLTestContext.h"

namespace designtest {

class MakeupSceneShowFixture : public MakeupSceneFixture {
protected:
    void SetUp() override {
        MakeupSceneFixture::SetUp();
        if (!stage::test::ensureHeadlessGL()) {
            GTEST_SKIP() << "no headless GL context for the captures";
        }
        window.open();
        temporary = testFolder() + "/tmp/";
        album = testFolder() + "/Pictures/Varnelle";
        std::filesystem::create_directories(temporary);
        std::filesystem::create_directories(album);
        askAnswers[40] = temporary;
        askAnswers[5] = album;
    }

    void TearDown() override {
        // No write of one test may report into the next.
        RVScreenshotWriter::getInstance()->finishAll();
        MakeupSceneFixture::TearDown();
        window.close();
    }

    /// Enters the scene, chooses the first theme and waits out the theme
    /// button's 2-second throttle, which the photo item shares.
    void enterDesign() {
        enterAndChooseTheme();
        stepSeconds(1.1);
    }
    /// Opens the pop-up menu when it is closed and taps one of its items.
    void tapMenuItem(const char* name) {
        if (!makeup->getPopMenu()->isOpened()) {
            tapUI("main_pop");
            stepSeconds(0.4);
        }
        tapUI(name);
    }
    /// Takes a snapshot with the photo item and waits until its buttons take taps.
    void takeSnapshot() {
        tapMenuItem("photo");
        stepSeconds(0.7);
    }
    /// The snapshot's button with this tag, or null.
    RVSprite* snapshotButton(int tag) const {
        kp::KPSnapshotLayer* layer = makeup->getSnapshotLayer();
        if (!layer) return nullptr;
        if (layer->getCloseButton() && layer->getCloseButton()->getTag() == tag)
            return layer->getCloseButton();
        for (RVSprite* button : layer->getButtons()) {
            if (button->getTag() == tag) return button;
        }
        return nullptr;
    }
    void tapSnapshotButton(int tag) {
        RVSprite* button = snapshotButton(tag);
        ASSERT_NE(button, nullptr) << tag;
        tapNode(button);
    }

    /// Pixels of the box (x, y from the top-left, in pixels) whose colour
    /// differs by more than 8 (two transparent pixels are the same).
    static int differingPixels(const stage::Image& a, const stage::Image& b, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const stage::Color4B p = a.getPixel(x, y);
                const stage::Color4B q = b.getPixel(x, y);
                if (p.a == 0 && q.a == 0) continue;
                const int d =
                    std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) + std::abs(p.a - q.a);
                n += d > 8 ? 1 : 0;
            }
        }
        return n;
    }

    /// How often the shutter sounded.
    int cameraShots() const { return effectCount("sound/camera.wav"); }

    stage::test::OffscreenWindow window;
    std::string temporary;  // ends with "/"
    std::string album;
};

}  // namespace designtest
