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

    static stage::Point centreOf(const stage::Node* node) {
        const stage::Size size = node->getContentSize();
        return node->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2));
    }
    void tapNode(const stage::Node* node) { tap(++touchId, centreOf(node)); }

    /// The arguments of every action `action` sent, in order.
    std::vector<std::string> argumentsOf(int action) const {
        std::vector<std::string> out;
        for (const auto& s : sent) {
            if (s.first == action) out.push_back(s.second);
        }
        return out;
    }
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& call : audio.calls()) n += call.name == "playEffect" && call.path == path ? 1 : 0;
        return n;
    }

    int touchId = 0;
    OwnerNode* owner = nullptr;  // on the scene
};

}  // namespace paneltest
