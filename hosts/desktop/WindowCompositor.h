// What the desktop window shows around the game. The game draws each frame
// into an offscreen picture of its frame (FrameLayout); the compositor then
// draws the window: the background colour, the game's frame at its place,
// and, until the game says its home scene is up, the launch picture (the
// title made by the asset generator, centred on the background colour), as
// a phone shows its launch screen while the game starts. The compositor owns
// its nodes and the frame picture; the renderer is borrowed. Main (GL)
// thread only, with the GL context current.
#pragma once

#include "FrameLayout.h"

namespace stage {
class LayerColor;
class Node;
class RenderTexture;
class Renderer;
}  // namespace stage

namespace varnelle::desktop {

class WindowCompositor {
public:
    /// The launch picture and the colour of the bars and the launch screen.
    static constexpr const char* kLaunchPicture = "desktop/launch.png";
    static constexpr unsigned char kBackground[3] = {255, 225, 236};

    explicit WindowCompositor(stage::Renderer* renderer);
    ~WindowCompositor();
    WindowCompositor(const WindowCompositor&) = delete;
    WindowCompositor& operator=(const WindowCompositor&) = delete;

    /// Lays the window out anew and makes the frame picture of its size;
    /// false when the picture cannot be made. The first layout sets the
    /// frame's shape; later ones keep it (FrameLayout).
    bool resize(int windowWidth, int windowHeight);
    const FrameLayout& getLayout() const { return layout_; }

    /// The framebuffer the game draws its frames into.
    unsigned int getGameFramebuffer() const;
    /// Draws the window into `windowFramebuffer` (0: the window's own), then
    /// points the renderer at the game's frame again.
    void compose(unsigned int windowFramebuffer);

    /// The launch picture goes for good (the home scene is up, or a demo runs).
    void hideLaunch();
    bool isLaunchShowing() const;

private:
    void place();

    stage::Renderer* renderer_;                  // not owned
    stage::Node* root_ = nullptr;                // retained
    stage::LayerColor* bars_ = nullptr;          // child of root_
    stage::RenderTexture* frame_ = nullptr;      // child of root_, retained through it
    stage::Node* launch_ = nullptr;              // child of root_: the launch screen
    stage::LayerColor* launchColour_ = nullptr;  // child of launch_
    stage::Node* launchPicture_ = nullptr;       // child of launch_, or null without the picture
    FrameLayout layout_;
    bool shaped_ = false;  // the first layout has set the frame's shape
    int shapeWidth_ = 1;
    int shapeHeight_ = 1;
};

}  // namespace varnelle::desktop
