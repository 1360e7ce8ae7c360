#include "ParentalGate.h"

#include "framework/nodes/RVActionRemove.h"
#include "panels/KPForParent.h"
#include "stage/base/Create.h"
#include "stage/base/Log.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"

namespace varnelle::desktop {

namespace {

/// The gate's parent and callback target. The gate leaves its parent when it
/// is passed (at once, after the callback) or closed (a second later): that
/// removal, or the owner leaving the stage, settles a gate not yet passed.
class GateOwner : public stage::Node {
public:
    static GateOwner* create(ParentalGate::Done done) {
        return stage::makeAutoreleased(new GateOwner(), [&](GateOwner* owner) {
            owner->done_ = std::move(done);
            return owner->init();
        });
    }

    void onPassed(int /*value*/, const char* /*text*/) { settle(true); }

    void removeChild(stage::Node* child, bool cleanup) override {
        stage::Node::removeChild(child, cleanup);
        if (getChildrenCount() > 0) return;
        settle(false);
        // Not from inside the gate's own call: next frame.
        runAction(RVActionRemove::create());
    }

    void onExit() override {
        settle(false);
        stage::Node::onExit();
    }

    /// Reports the outcome unless it was reported already.
    void settle(bool passed) {
        if (!done_) return;
        ParentalGate::Done done = std::move(done_);
        done_ = nullptr;
        done(passed);
    }

private:
    GateOwner() = default;
    ParentalGate::Done done_;
};

}  // namespace

void ParentalGate::ask(Done done) {
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    if (!scene) {
        stage::log(stage::kLogWarn, "DesktopHost", "parental gate: no running scene to show it on");
        done(false);
        return;
    }
    GateOwner* owner = GateOwner::create(std::move(done));
    scene->addChild(owner, kZOrder);
    if (!kp::KPForParent::show(owner, 0, kpforparent_selector(GateOwner::onPassed), 0, nullptr, 0)) {
        // Another gate is showing, or the panel is missing (logged by the gate).
        owner->settle(false);
        owner->removeFromParentAndCleanup(true);
    }
}

}  // namespace varnelle::desktop
