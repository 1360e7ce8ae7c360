// The desktop's parental gate in front of links and mail, with the library's
// real gate on the real pack, through the dispatcher on the manual clock: a
// link opens nothing until a grown-up passes the gate by tapping the bird,
// then opens once; a closed gate, or one asked for while another shows,
// opens nothing and says so; a host that goes away first is not called back.
#include <gtest/gtest.h>

#include <filesystem>

#include "HostActions.h"
#include "ParentalGate.h"
#include "framework/loading/RVSpritePList.h"
#include "framework/nodes/RVSpriteAni.h"
#include "panels/KPForParent.h"
#include "panels/KPModalDialog.h"
#include "src/panels/PackPanelsFixture.h"

using kp::KPForParent;

namespace varnelle::desktop {
namespace {

namespace fs = std::filesystem;

class ParentalGateTest : public paneltest::PackPanelsFixture {
protected:
    void SetUp() override {
        PackPanelsFixture::SetUp();
        KPForParent::resetStateForTests();
        fs::path root = root_ / "host-gate";
        fs::remove_all(root);
        folders_.pictures = (root / "Pictures").string();
        folders_.temporary = (root / "tmp").string() + "/";
        folders_.mail = (root / "mail").string();
        folders_.shared = (root / "shared").string();
    }
    void TearDown() override {
        KPForParent::resetStateForTests();
        PackPanelsFixture::TearDown();
    }

    std::unique_ptr<HostActions> makeActions() {
        auto actions = std::make_unique<HostActions>(HostOptions{}, folders_);
        actions->setOpenFunction([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        actions->setGateFunction(ParentalGate::ask);
        return actions;
    }

    /// The gate showing anywhere on the scene, or null.
    KPForParent* findGate(stage::Node* node = nullptr) {
        for (stage::Node* child : (node ? node : scene)->getChildren()) {
            if (auto* gate = dynamic_cast<KPForParent*>(child)) return gate;
            if (KPForParent* inner = findGate(child)) return inner;
        }
        return nullptr;
    }
    void tapClose(KPForParent* gate) {
        tapNode(gate->getPanel()->getSubNodeByIndex(KPForParent::kCloseButtonTag));
    }

    HostFolders folders_;
    std::vector<std::string> opened;
};

TEST_F(ParentalGateTest, ALinkOpensOnlyOnceAGrownUpHasPassedTheGate) {
    auto actions = makeActions();
    const size_t sceneChildren = scene->getChildrenCount();
    actions->onSend(1, -1, "https://example.org/nails", false);
    EXPECT_TRUE(opened.empty()) << "nothing before the gate";
    stepSeconds(0.5);
    KPForParent* gate = findGate();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->getDialog()->isShowing());

    for (int i = 0; i < gate->getRequiredTaps(); ++i) {
        tapNode(gate->getBird());
        stepSeconds(0.5);
    }
    EXPECT_TRUE(opened.empty()) << "not until the grown-up has stopped tapping";
    stepSeconds(1.1);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/nails"}));
    EXPECT_EQ(actions->lastLine(), "host: link opened: https://example.org/nails");
    stepSeconds(3);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(findGate(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), sceneChildren) << "the gate's owner has left";
}

TEST_F(ParentalGateTest, AClosedGateOpensNothingAndSaysSoOnce) {
    auto actions = makeActions();
    actions->onSend(2, -1, "friend@example.org|My nails|Look!|", false);
    stepSeconds(0.5);
    KPForParent* gate = findGate();
    ASSERT_NE(gate, nullptr);

    // A link asked for while the gate shows gets no gate of its own.
    actions->onSend(1, -1, "https://example.org/other", false);
    EXPECT_EQ(actions->lastLine(),
              "host: parental gate not passed, nothing opened: link https://example.org/other");

    tapClose(gate);
    stepSeconds(1.2);
    EXPECT_EQ(actions->lastLine(), "host: parental gate not passed, nothing opened: mail");
    EXPECT_TRUE(actions->lastMailFile().empty());
    EXPECT_FALSE(fs::exists(folders_.mail));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(findGate(), nullptr);
}

TEST_F(ParentalGateTest, WithoutAGateLinksAndMailActAtOnce) {
    auto actions = makeActions();
    actions->setGateFunction(nullptr);
    actions->onSend(1, -1, "https://example.org/nails", false);
    actions->onSend(2, -1, "friend@example.org|My nails|Look!|", false);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(actions->lastMailFile().empty());
    EXPECT_EQ(findGate(), nullptr);
}

TEST_F(ParentalGateTest, AHostThatGoesAwayFirstIsNotCalledBack) {
    auto actions = makeActions();
    actions->onSend(1, -1, "https://example.org/nails", false);
    stepSeconds(0.5);
    KPForParent* gate = findGate();
    ASSERT_NE(gate, nullptr);
    const int required = gate->getRequiredTaps();
    actions.reset();
    for (int i = 0; i < required; ++i) tapNode(gate->getBird());
    stepSeconds(2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(findGate(), nullptr);
}

}  // namespace
}  // namespace varnelle::desktop
