// Shared helpers of the pen and canvas tests: pen pictures made in code, a
// fixture on the test environment that records what pens draw (no GL
// needed), and a pixel fixture with a headless GL context, a manual clock
// and a running scene whose touch dispatcher takes injected touches.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "stage/base/Random.h"
#include "stage/base/RefPtr.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/RecordingRenderer.h"
#include "support/GLTestContext.h"
#include "support/GoldenImage.h"
#include "support/TestEnvironment.h"
#include "support/TestPictures.h"

namespace drawing_test {

/// The path of an opaque `w` x `h` picture of one colour (written once).
inline std::string penPicture(int w, int h,
                              const stage::Color4B& color = stage::Color4B(255, 255, 255, 255)) {
    std::string name = "pen_" + std::to_string(w) + "x" + std::to_string(h) + "_" + std::to_string(color.r) +
                       "_" + std::to_string(color.g) + "_" + std::to_string(color.b) + ".png";
    std::string path = stage::test::scratchFolder() + "/" + name;
    auto* image = new stage::Image();
    image->initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image->setPixel(x, y, color);
    image->saveToFile(path);
    image->release();
    return path;
}

inline stage::Point quadCentre(const stage::V3F_C4B_T2F_Quad& q) {
    return stage::Point((q.bl.vertices.x + q.br.vertices.x + q.tl.vertices.x + q.tr.vertices.x) / 4,
                        (q.bl.vertices.y + q.br.vertices.y + q.tl.vertices.y + q.tr.vertices.y) / 4);
}

/// Records every quad pens submit; stamps() flushes and returns their centres in order.
class PenRecording : public stage::test::TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        stage::Random48::shared().setSeed(7);
        stage::Renderer::setCurrent(&recorder_);
    }
    void TearDown() override {
        stage::Renderer::setCurrent(nullptr);
        TestEnvironment::TearDown();
    }
    std::vector<stage::Point> stamps() {
        recorder_.flush();
        std::vector<stage::Point> centres;
        for (const auto* draw : recorder_.commandsOfKind(stage::RecordingRenderer::Kind::kDraw))
            for (const auto& q : draw->quads) centres.push_back(quadCentre(q));
        return centres;
    }
    std::vector<size_t> drawSizes() {
        recorder_.flush();
        std::vector<size_t> sizes;
        for (const auto* draw : recorder_.commandsOfKind(stage::RecordingRenderer::Kind::kDraw))
            sizes.push_back(draw->quads.size());
        return sizes;
    }
    void forget() {
        recorder_.flush();
        recorder_.clearCommands();
    }
    stage::RecordingRenderer recorder_;
};

/// Pixel tests of canvases on a running scene.
class CanvasPixels : public stage::test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        scene_ = runEmptyScene();
        stage::Random48::shared().setSeed(11);
    }
    void touch(stage::TouchPhase phase, float x, float y, int id = 1) {
        stage::Director::getInstance()->getTouchDispatcher()->injectTouch(phase, id, stage::Point(x, y));
    }
    /// A stroke through the points: down at the first, moves, up at the last.
    void stroke(const std::vector<stage::Point>& points, int id = 1) {
        touch(stage::TouchPhase::kBegan, points.front().x, points.front().y, id);
        for (size_t i = 1; i < points.size(); ++i)
            touch(stage::TouchPhase::kMoved, points[i].x, points[i].y, id);
        touch(stage::TouchPhase::kEnded, points.back().x, points.back().y, id);
    }

    stage::Scene* scene_ = nullptr;
};

/// Takes (adopts) the one reference of a new image.
inline stage::RefPtr<stage::Image> adopt(stage::Image* image) {
    stage::RefPtr<stage::Image> held(image);
    if (image) image->release();
    return held;
}

/// Pixel (x, y) of a top-down picture addressed from the bottom row, as canvas points are.
inline stage::Color4B at(const stage::Image* image, int x, int y) {
    return image->getPixel(x, image->getHeight() - 1 - y);
}

inline bool lit(const stage::Image* image, int x, int y) { return at(image, x, y).a > 127; }

/// The columns of bottom-up row `y` whose alpha is above half.
inline std::vector<int> litColumns(const stage::Image* image, int y) {
    std::vector<int> columns;
    for (int x = 0; x < image->getWidth(); ++x)
        if (lit(image, x, y)) columns.push_back(x);
    return columns;
}

inline int litCount(const stage::Image* image) {
    int n = 0;
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x) n += lit(image, x, y) ? 1 : 0;
    return n;
}

inline bool samePixels(const stage::Image* a, const stage::Image* b) {
    return a && b && a->getWidth() == b->getWidth() && a->getHeight() == b->getHeight() &&
           std::equal(a->getData(), a->getData() + a->getDataLen(), b->getData());
}

}  // namespace drawing_test
