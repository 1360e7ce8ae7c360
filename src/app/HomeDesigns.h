// HomeDesigns: what the home scene offers of the designs kept on disk. Beside
// the play button, a "Continue" button showing the newest design's picture
// (it reopens that design in the design scene) and a "My designs" button that
// opens the gallery (DesignGallery in a modal dialog); both show only while
// some design is kept. Before a new design starts with the gallery full (the
// stored "design_gallery_limit", 30 unless set), the host asks whether the
// oldest design may make room. The home scene is not retained (it owns this
// layer); the nodes belong to the scene graph; a pending question is dropped
// when the layer goes. Main (GL) thread only.
#pragma once

#include <string>

#include "framework/nodes/RVBase.h"
#include "stage/core/Layer.h"

namespace kp {
class KPModalDialog;
}
class DesignGallery;
class RVLayer;
class RVSprite;
class Welcome;

class HomeDesigns : public stage::Layer {
public:
    static constexpr const char* kLimitKey = "design_gallery_limit";
    static constexpr int kAskMakeRoom = 2102;
    static constexpr const char* kContinueText = "Continue";
    static constexpr const char* kGalleryText = "My designs";
    static constexpr const char* kFullQuestion =
        "The gallery is full|The oldest design will be deleted to make room for a new one.";
    /// Below the home scene's bar buttons (-128), above the layout.
    static constexpr int kButtonPriority = -120;

    /// The layer for `home` (not retained), reading the store at `root`.
    static HomeDesigns* create(Welcome* home, const std::string& root);
    ~HomeDesigns() override;

    /// How many designs the gallery keeps (at least 1).
    static int designLimit();

    /// Reads the store again: the continue picture and which buttons show.
    void refresh();
    /// Play was pressed: false when a new design may start now; true when the
    /// gallery is full and the question was asked (a yes starts it).
    bool askToMakeRoom();

    RVLayer* getContinueButton() const { return continueButton; }
    RVLayer* getGalleryButton() const { return galleryButton; }
    DesignGallery* getGallery() const { return gallery; }
    kp::KPModalDialog* getGalleryDialog() const { return galleryDialog; }
    const std::string& getNewestId() const { return newestId; }

    void continueClicked(stage::Node* node, void* data);
    void galleryClicked(stage::Node* node, void* data);
    void answerMakeRoom(int tag, const char* answer);

protected:
    HomeDesigns() = default;
    using stage::Layer::init;
    bool init(Welcome* h, const std::string& root);

private:
    RVLayer* makeButton(const char* text, float x, float y, SEL_RVTouchHandler handler);
    void open(const std::string& id);

    Welcome* home = nullptr;  // not retained: the owner
    std::string storeRoot;
    std::string newestId;
    RVLayer* continueButton = nullptr;           // a child
    RVSprite* continuePicture = nullptr;         // a child of continueButton
    RVLayer* galleryButton = nullptr;            // a child
    stage::Node* galleryFan = nullptr;           // a child of galleryButton: the newest pictures
    DesignGallery* gallery = nullptr;            // the dialog's content
    kp::KPModalDialog* galleryDialog = nullptr;  // a child
};
