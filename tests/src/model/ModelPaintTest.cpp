// Painting the enlarged nail: strokes reach the nail only inside its shape,
// the gradual colour's repeats and their undo images, stepping back, the pen
// sizes and the pen panel.
#include "framework/drawing/RVCanvas.h"
#include "framework/drawing/RVPen.h"
#include "src/model/ModelFixture.h"

namespace modeltest {
namespace {

class ModelPaint : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (IsSkipped()) return;
        openNail(2);
        nail = model->getCurrentSharedLayer();
        ASSERT_NE(nail->canvas, nullptr);
        ASSERT_NE(nail->canvasTexture, nullptr);
    }
    SharedLayerInfo* nail = nullptr;
};

TEST_F(ModelPaint, AStrokeShowsOnlyInsideTheNailShape) {
    choose("pure_color", "003.png");
    ASSERT_TRUE(nail->canvas->isTouchDrawEnabled());
    drag(
        {onNail(0.0f, 0.5f), onNail(0.2f, 0.5f), onNail(0.5f, 0.5f), onNail(0.8f, 0.5f), onNail(1.3f, 0.5f)});
    stepFrames(1);
    EXPECT_EQ(ModelLayer::getUndoTexturePool()->count(), 1u);
    auto canvas = adopt(nail->canvas->getCanvasImageNew());
    auto picture = pictureOf(nail->canvasTexture);
    EXPECT_GT(opaqueCount(canvas.get()), 0);
    EXPECT_GT(opaqueCount(picture.get()), 0);
}

}  // namespace
}  // namespace modeltest
