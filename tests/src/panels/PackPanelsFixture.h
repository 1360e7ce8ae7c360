// Set-up of the tests of the panels that read the real content pack (the
// player survey, the parental gate): the panel fixture (manual clock,
// recording audio engine, private settings, recorded bridge traffic) with the
// generated pack as the only search path, the two effects the panels play,
// an owner node on the scene that counts callbacks, and taps at the
// on-screen centre of a node through the dispatcher. Main
// thread only.
#pragma once

#include <string>
#include <vector>

#include "PanelsFixture.h"

namespace paneltest {

/// A panel's parent, counting the survey's and the gate's callbacks.
class OwnerNode : public stage::Node {
public:
    static OwnerNode* create() {
        auto* owner = new OwnerNode();
        owner->autorelease();
        return owner;
    }
    void closed() { ++calls; }
    void passed(int v, const char* t) {
        ++calls;
        value = v;
        text = t ? t : "(null)";
    }
    int calls = 0;
    int value = 0;
    std::string text;
};

class PackPanelsFixture : public PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
        RVUtils::addEffect("close", "sound/close.mp3");
        RVUtils::addEffect("forParentBird", "sound/forParentBird.mp3");
        owner = OwnerNode::create();
        scene->addChild(owner);
    }

    OwnerNode* owner = nullptr;  // on the scene
};

}  // namespace paneltest
