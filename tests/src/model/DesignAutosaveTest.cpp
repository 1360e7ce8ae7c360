// Autosave on two real hands: nothing is written while nobody touches, a
// change is on disk within two seconds, touches in between make one save,
// the background event saves at once, the saved design, rebuilt into fresh
// hands, counts as saved, and the last save of a layer already gone is on
// disk once the program waits for every writer.
#include <filesystem>

#include "model/DesignAutosave.h"
#include "src/model/ModelFixture.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/services/NotificationCenter.h"

namespace modeltest {
namespace {

class DesignAutosaveTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        if (IsSkipped()) return;
        char path[] = "/tmp/varnelle-autosave-XXXXXX";
        ASSERT_NE(mkdtemp(path), nullptr);
        root = std::string(path) + "/";
        right = makeHand(2);
        right->setVisible(false);
        autosave = DesignAutosave::create(
            model, right,
            [] {
                return design_snapshot::Scene{"live", "", nullptr, 1, 1};
            },
            root, "");
        scene->addChild(autosave);
        stepFrames(1);
    }
    void TearDown() override {
        if (autosave) {
            // Leaving the scene saves without waiting; the folder goes once the writer is done.
            stage::RefPtr<DesignAutosave> keep(autosave);
            autosave->removeFromParentAndCleanup(true);
            autosave->waitForWriter();
        }
        if (!root.empty()) std::filesystem::remove_all(root);
        ModelFixture::TearDown();
    }
    void paint(float fy) {
        std::vector<stage::Point> points;
        for (float fx = 0.0f; fx <= 1.0f; fx += 0.2f) points.push_back(onNail(fx, fy));
        drag(points);
    }

    std::string root;
    ModelLayer* right = nullptr;
    DesignAutosave* autosave = nullptr;
};

TEST_F(DesignAutosaveTest, WritesOnlyWhatChangedSoonAfterAndCoalesced) {
    stepSeconds(5);
    autosave->waitForWriter();
    EXPECT_EQ(autosave->getWriteCount(), 0);
    EXPECT_TRUE(DesignStore(root).list().empty());

    openNail(1);
    choose("pure_color", "003.png");
    paint(0.3f);
    paint(0.6f);
    EXPECT_TRUE(autosave->isSavePending());
    stepSeconds(DesignAutosave::kDelaySeconds + 0.1);
    autosave->waitForWriter();
    EXPECT_EQ(autosave->getWriteCount(), 1);
    std::vector<DesignStore::Entry> saved = DesignStore(root).list();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].id, autosave->getDesignId());
    EXPECT_FALSE(saved[0].document.hands[0].nails[0].painting.empty());
    EXPECT_FALSE(saved[0].document.thumbnail.empty());

    // A tap that changes nothing writes nothing.
    tap(stage::Point(5, 5));
    stepSeconds(3);
    autosave->waitForWriter();
    EXPECT_EQ(autosave->getWriteCount(), 1);

    // The background saves at once.
    paint(0.8f);
    stage::NotificationCenter::getInstance()->postNotification(DesignAutosave::kBackgroundEvent);
    EXPECT_EQ(autosave->getWriteCount(), 2);
    EXPECT_FALSE(autosave->isSavePending());

    // The design opens into fresh hands, which then count as saved.
    ModelLayer* freshLeft = makeHand(1);
    ModelLayer* freshRight = makeHand(2);
    DesignDocument document;
    DesignStore::Pictures pictures;
    ASSERT_TRUE(DesignStore(root).load(autosave->getDesignId(), document, pictures));
    design_snapshot::restore(document, pictures, freshLeft, freshRight);
    EXPECT_EQ(freshLeft->getPage(), kPageFinger);
    DesignAutosave* again = DesignAutosave::create(
        freshLeft, freshRight,
        [] {
            return design_snapshot::Scene{"live", "", nullptr, 1, 1};
        },
        root, autosave->getDesignId());
    again->saveNow(true);
    EXPECT_EQ(again->getWriteCount(), 0);
}

TEST_F(DesignAutosaveTest, TheLastSaveOfALayerAlreadyGoneIsWaitedFor) {
    openNail(1);
    choose("pure_color", "003.png");
    paint(0.5f);
    autosave->removeFromParentAndCleanup(true);  // leaving saves without waiting
    autosave = nullptr;
    stage::AutoreleasePool::getInstance()->drain();
    DesignAutosave::waitForAllWriters();
    std::vector<DesignStore::Entry> saved = DesignStore(root).list();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_FALSE(saved[0].document.hands[0].nails[0].painting.empty());
}

}  // namespace
}  // namespace modeltest
