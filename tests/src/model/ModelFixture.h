// Test set-up of the nail design model: the test environment (manual clock,
// recording audio engine, fresh process state) with a headless GL context
// and a director that draws every frame (the nails are painted into render
// textures), the real content pack as the only asset root, the game's effect
// catalogue, a recording bridge transport and a running scene holding one
// hand (a ModelLayer on the real layouts and configuration) whose delegate
// records what it is told. Helpers tap and drag through the touch
// dispatcher and read pictures back. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "framework/drawing/RVUndoImageArray.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVBase.h"
#include "framework/nodes/RVSprite.h"
#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVUtils.h"
#include "model/ModelLayer.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/services/FileUtils.h"
#include "support/GLTestContext.h"

namespace modeltest {

inline constexpr const char* kHandJson = "game/json/hand.json";
inline constexpr const char* kFingerJson = "game/json/finger.json";
inline constexpr const char* kHandPlist = "game/json/hand.plist";

/// Records the model layer's reports.
class DelegateRecorder : public ModelLayerDelegate {
public:
    void modelLayerEndSwitchItem(ModelLayer*, const char* category) override {
        switched.emplace_back(category);
    }
    void modelLayerTurnedToPage(_PageType page) override { pages.push_back(page); }
    void changePopImage(RVSprite* sprite) override { popImages.push_back(sprite); }

    std::vector<std::string> switched;
    std::vector<_PageType> pages;
    std::vector<RVSprite*> popImages;
};

/// Takes (adopts) the one reference of a new image.
inline stage::RefPtr<stage::Image> adopt(stage::Image* image) {
    stage::RefPtr<stage::Image> held(image);
    if (image) image->release();
    return held;
}

/// Alpha of pixel (x, y) of a render texture's picture, y from the bottom.
inline int alphaAt(const stage::Image* image, int x, int y) {
    return image->getPixel(x, image->getHeight() - 1 - y).a;
}

inline int opaqueCount(const stage::Image* image) {
    int n = 0;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) n += image->getPixel(x, y).a > 127 ? 1 : 0;
    return n;
}

inline bool samePixels(const stage::Image* a, const stage::Image* b) {
    if (!a || !b || a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight()) return false;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x) {
            stage::Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
            if (std::abs(p.r - q.r) > 2 || std::abs(p.g - q.g) > 2 || std::abs(p.b - q.b) > 2 ||
                std::abs(p.a - q.a) > 2)
                return false;
        }
    return true;
}

class ModelFixture : public stage::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        director()->setRenderer(renderer());  // frames draw, as in the game
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
        TO_SCALE_WIDTH = 1.0f;
        Common::loadEffect();
        transport.setSendHandler([this](int action, int tag, const std::string& argument, bool) {
            sent.push_back({action, tag, argument});
        });
        RVBridgeTransport::install(&transport);
        // The history is the process's; every test starts with an empty one.
        if (RVUndoImageArray* pool = ModelLayer::getUndoTexturePool()) pool->clear();
        scene = runEmptyScene();
        stepFrames(1);
        model = makeHand(1);
        stepFrames(1);
    }

    /// A hand on the real content, added to the running scene with `tag`.
    ModelLayer* makeHand(int tag) {
        ModelLayer* hand = ModelLayer::create(kHandJson, kFingerJson, kHandPlist, &delegate);
        EXPECT_NE(hand, nullptr);
        hand->setTag(tag);
        hand->setCurThemeName("live");
        scene->addChild(hand);
        return hand;
    }

    void stepSeconds(double seconds) { stepFrames(static_cast<int>(seconds * 1e6 / kFrameMicros + 0.999)); }

    void touch(stage::TouchPhase phase, const stage::Point& p, int id) {
        stage::Director::getInstance()->getTouchDispatcher()->injectTouch(phase, id, p);
    }
    void tap(const stage::Point& p) {
        ++touchId;
        touch(stage::TouchPhase::kBegan, p, touchId);
        touch(stage::TouchPhase::kEnded, p, touchId);
        stepFrames(1);
    }
    /// Down at the first point, moves through the others, up at the last; one frame after each.
    void drag(const std::vector<stage::Point>& points) {
        ++touchId;
        touch(stage::TouchPhase::kBegan, points.front(), touchId);
        stepFrames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            touch(stage::TouchPhase::kMoved, points[i], touchId);
            stepFrames(1);
        }
        touch(stage::TouchPhase::kEnded, points.back(), touchId);
        stepFrames(1);
    }

    /// The centre of a node on the screen.
    static stage::Point centreOf(const stage::Node* node) {
        const stage::Size size = node->getContentSize();
        return node->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2));
    }
    void tapNode(const stage::Node* node) { tap(centreOf(node)); }

    /// Shows the finger page of `nail` by tapping its tap area on the hand page.
    void openNail(int nail) {
        std::string key = "click_rect_" + std::to_string(nail);
        RVLayer* area = model->getHandLayout()->getSubLayerByKey(key.c_str());
        ASSERT_NE(area, nullptr);
        tapNode(area);
        ASSERT_EQ(model->getPage(), kPageFinger);
        ASSERT_EQ(model->getCurrentFinger(), nail);
    }

    /// Chooses an item as the design scene does: current category, then switchItem.
    void choose(const char* category, const char* item, const char* theme = "live") {
        model->setCurCategoryName(category);
        model->switchItem(category, theme, item);
    }

    /// The world point of the finger page's nail at fractions of its size.
    stage::Point onNail(float fx, float fy) const {
        RVSprite* nail = model->getFingerLayout()->getSubSpriteByKey("finger_nail");
        stage::Size size = nail->getContentSize();
        return nail->convertToWorldSpace(stage::Point(size.width * fx, size.height * fy));
    }

    stage::RefPtr<stage::Image> pictureOf(stage::RenderTexture* texture) {
        return adopt(texture ? texture->newImage(true) : nullptr);
    }

    int effectCount(const std::string& key) const {
        int n = 0;
        for (const auto& call : audio.calls())
            n += call.name == "playEffect" && call.path.find(key) != std::string::npos;
        return n;
    }

    struct Sent {
        int action;
        int tag;
        std::string argument;
    };

    RVInProcessTransport transport;
    std::vector<Sent> sent;
    DelegateRecorder delegate;
    stage::Scene* scene = nullptr;
    ModelLayer* model = nullptr;
    int touchId = 0;
};

}  // namespace modeltest
