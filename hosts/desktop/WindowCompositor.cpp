/*
 * Keeps a small node tree for the window and draws it with the renderer that the game also uses.
 * From back to front the tree holds the bars, the game's frame picture and the launch screen. A
 * successful resize() must come before the first compose(), because it makes the frame picture and
 * places the nodes. Both methods leave the renderer pointed at the game's framebuffer.
 */
#include "WindowCompositor.h"

#include <algorithm>

#include "stage/base/Log.h"
#include "stage/core/LayerColor.h"
#include "stage/nodes/RenderTexture.h"
#include "stage/nodes/Sprite.h"
#include "stage/render/Renderer.h"

namespace varnelle::desktop {

namespace {

const stage::Color4B kBackgroundColour(WindowCompositor::kBackground[0], WindowCompositor::kBackground[1],
                                       WindowCompositor::kBackground[2], 255);
/// The launch picture takes at most this share of the frame's width.
constexpr float kLaunchWidthShare = 0.8f;

}  // namespace

WindowCompositor::WindowCompositor(stage::Renderer* renderer) : renderer_(renderer) {
    root_ = stage::Node::create();
    // The root has no parent to keep it alive, so it is retained here and released in the
    // destructor; the other nodes live through it.
    root_->retain();
    bars_ = stage::LayerColor::create(kBackgroundColour);
    root_->addChild(bars_, 0);
    launch_ = stage::Node::create();
    root_->addChild(launch_, 2);
    launchColour_ = stage::LayerColor::create(kBackgroundColour);
    launch_->addChild(launchColour_, 0);
    launchPicture_ = stage::Sprite::create(kLaunchPicture);
    if (launchPicture_) {
        launch_->addChild(launchPicture_, 1);
    } else {
        stage::log(stage::kLogWarn, "DesktopHost", "no launch picture %s: the launch screen is plain",
                   kLaunchPicture);
    }
}

WindowCompositor::~WindowCompositor() {
    if (root_) root_->release();
}

bool WindowCompositor::resize(int windowWidth, int windowHeight) {
    // The shape is recorded before the picture is made, so even a first call that returns false
    // fixes it for later ones.
    if (shaped_) {
        layout_ = FrameLayout::keepingShape(windowWidth, windowHeight, shapeWidth_, shapeHeight_);
    } else {
        layout_ = FrameLayout::forWindow(windowWidth, windowHeight);
        shaped_ = true;
        shapeWidth_ = layout_.frameWidth;
        shapeHeight_ = layout_.frameHeight;
    }
    if (frame_) frame_->removeFromParent();
    frame_ = stage::RenderTexture::create(layout_.frameWidth, layout_.frameHeight);
    // On failure frame_ is null, getGameFramebuffer() returns 0, and neither the node positions
    // nor the renderer's state are updated.
    if (!frame_) return false;
    root_->addChild(frame_, 1);
    place();
    // The game's next frame goes into the new picture (the old one is gone).
    stage::ViewState game = renderer_->getViewState();
    game.windowFramebuffer = getGameFramebuffer();
    renderer_->setViewState(game);
    return true;
}

void WindowCompositor::place() {
    const float w = static_cast<float>(layout_.windowWidth);
    const float h = static_cast<float>(layout_.windowHeight);
    const float fw = static_cast<float>(layout_.frameWidth);
    const float fh = static_cast<float>(layout_.frameHeight);
    // Node positions are y up from the bottom-left of the window.
    const float left = static_cast<float>(layout_.frameX);
    // frameY is measured from the top, so it is flipped: a window 1000 high with a frame 700 high
    // at frameY 100 gives a bottom of 200.
    const float bottom = h - static_cast<float>(layout_.frameY) - fh;
    bars_->setContentSize(stage::Size(w, h));
    frame_->setPosition(stage::Point(left + fw / 2, bottom + fh / 2));
    launchColour_->setContentSize(stage::Size(fw, fh));
    launchColour_->setPosition(stage::Point(left, bottom));
    if (launchPicture_) {
        // The floor of 1 keeps the division below from dividing by zero. For a frame 1000 wide and
        // a picture 400 wide, the scale is 0.8 * 1000 / 400 = 2.
        const float width = std::max(1.0f, launchPicture_->getContentSize().width);
        launchPicture_->setScale(kLaunchWidthShare * fw / width);
        launchPicture_->setPosition(stage::Point(left + fw / 2, bottom + fh / 2));
    }
}

unsigned int WindowCompositor::getGameFramebuffer() const {
    return frame_ ? frame_->getFramebufferName() : 0;
}

void WindowCompositor::compose(unsigned int windowFramebuffer) {
    // The game's view state is copied first, as the renderer's own is replaced for the window pass
    // and put back at the end.
    stage::ViewState game = renderer_->getViewState();
    stage::ViewState window;
    const stage::Size size(static_cast<float>(layout_.windowWidth), static_cast<float>(layout_.windowHeight));
    window.frameSizeInPixels = size;
    // Design size equals pixel size, so one node unit is one window pixel, as place() assumes.
    window.designSize = size;
    window.viewport = stage::Rect(0, 0, size.width, size.height);
    window.windowFramebuffer = windowFramebuffer;
    renderer_->setViewState(window);
    renderer_->beginFrame();
    root_->visit(renderer_, stage::AffineTransform::IDENTITY);
    renderer_->endFrame();
    game.windowFramebuffer = getGameFramebuffer();
    renderer_->setViewState(game);
}

// The launch nodes are only hidden and stay in the tree, so place() can go on laying them out
// after a resize.
void WindowCompositor::hideLaunch() { launch_->setVisible(false); }

bool WindowCompositor::isLaunchShowing() const { return launch_->isVisible(); }

}  // namespace varnelle::desktop
