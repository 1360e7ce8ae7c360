// The home scene's designs on the real home scene: no buttons while nothing
// is kept, continue reopening the newest design in the design scene, the
// gallery's pages, its delete behind the host's question, reopening from the
// gallery, and the question before a new design when the gallery is full.
#include <gtest/gtest.h>

#include <filesystem>

#include "WelcomeFixture.h"
#include "app/DesignGallery.h"
#include "app/HomeDesigns.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "framework/loading/RVLayerJson.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "model/DesignAutosave.h"
#include "panels/KPModalDialog.h"
#include "stage/services/UserDefault.h"

namespace welcometest {
namespace {

constexpr int kYesNoAction = 3;

class HomeDesignsTest : public WelcomeFixture {
protected:
    /// Keeps a small design saved at `when` (ms); its id.
    std::string keepDesign(int64_t when) {
        DesignStore store(DesignStore::defaultRoot());
        std::string id = store.newId();
        DesignDocument document;
        document.savedAt = when;
        DesignStore::Pictures pictures;
        DesignStore::Picture picture;
        picture.width = 192;
        picture.height = 256;
        picture.rgba.assign(192 * 256 * 4, static_cast<uint8_t>(when % 200 + 20));
        document.thumbnail = DesignDocument::contentName(192, 256, picture.rgba.data(), picture.rgba.size());
        document.pictures[document.thumbnail] = {192, 256};
        pictures[document.thumbnail] = picture;
        EXPECT_TRUE(store.save(id, document, pictures));
        return id;
    }
    HomeDesigns* designs() const { return welcome->getDesigns(); }
    /// The design scene once the fade is over, or null.
    MakeupScene* designScene() const {
        stage::Scene* running = director()->getRunningScene();
        return running && !running->getChildren().empty()
                   ? dynamic_cast<MakeupScene*>(running->getChildren().at(0))
                   : nullptr;
    }
    /// The id the design scene keeps on disk.
    std::string openedId() const {
        MakeupScene* design = designScene();
        if (!design) return "";
        for (stage::Node* child : design->getChildren()) {
            if (auto* autosave = dynamic_cast<DesignAutosave*>(child)) return autosave->getDesignId();
        }
        return "";
    }
};

TEST_F(HomeDesignsTest, NothingKeptShowsNoButtons) {
    ASSERT_NE(designs(), nullptr);
    EXPECT_FALSE(designs()->getContinueButton()->isVisible());
    EXPECT_FALSE(designs()->getGalleryButton()->isVisible());
}

TEST_F(HomeDesignsTest, ContinueReopensTheNewestDesign) {
    keepDesign(1000);
    std::string newest = keepDesign(3000);
    keepDesign(2000);
    designs()->refresh();
    ASSERT_TRUE(designs()->getContinueButton()->isVisible());
    EXPECT_TRUE(designs()->getGalleryButton()->isVisible());
    EXPECT_EQ(designs()->getNewestId(), newest);
    tapNode(designs()->getContinueButton());
    stepSeconds(1.0);
    ASSERT_NE(designScene(), nullptr);
    EXPECT_EQ(openedId(), newest);
    EXPECT_TRUE(DesignAutosave::takeDesignToOpen().empty());
}

TEST_F(HomeDesignsTest, GalleryPagesDeleteBehindAQuestionAndReopen) {
    std::vector<std::string> ids;
    for (int i = 0; i < 7; ++i) ids.push_back(keepDesign(1000 + i));
    designs()->refresh();
    tapNode(designs()->getGalleryButton());
    stepSeconds(1.0);
    DesignGallery* gallery = designs()->getGallery();
    ASSERT_TRUE(designs()->getGalleryDialog()->isShowing());
    ASSERT_EQ(gallery->getEntries().size(), 7u);
    EXPECT_EQ(gallery->getEntries().front().id, ids.back());  // newest first
    EXPECT_EQ(gallery->getScroller()->getPageCount(), 2);     // six a page

    // The bin asks; no keeps the design, yes removes it.
    tapNode(gallery->getDeleteButton(1));
    ASSERT_EQ(sent.back().first, kYesNoAction);
    EXPECT_EQ(sent.back().second, DesignGallery::kDeleteQuestion);
    transport.answer(DesignGallery::kAskDelete, "No", 0);
    stepFrames(2);
    EXPECT_EQ(gallery->getEntries().size(), 7u);
    EXPECT_EQ(director()->getRunningScene(), homeScene);  // the picture under the bin heard nothing
    size_t asked = sent.size();
    tapNode(gallery->getDeleteButton(1));
    ASSERT_EQ(sent.size(), asked + 1);
    transport.answer(DesignGallery::kAskDelete, "Yes", 0);
    stepFrames(2);
    ASSERT_EQ(gallery->getEntries().size(), 6u);
    EXPECT_FALSE(std::filesystem::exists(DesignStore::defaultRoot() + ids[5]));
    EXPECT_EQ(gallery->getEntries()[1].id, ids[4]);

    // Tapping a picture reopens its design.
    stepSeconds(1.0);
    tapNode(gallery->getThumbnail(2));
    stepSeconds(1.0);
    EXPECT_EQ(openedId(), ids[3]);
}

TEST_F(HomeDesignsTest, AFullGalleryAsksBeforeANewDesignAndMakesRoomOnYes) {
    stage::UserDefault::getInstance()->setIntegerForKey(HomeDesigns::kLimitKey, 2);
    std::string oldest = keepDesign(1000);
    std::string newer = keepDesign(2000);
    designs()->refresh();
    RVSprite* play = welcome->getHomeLayout()->getSubSpriteByKey("play");

    tapNode(play);
    ASSERT_EQ(sent.back().first, kYesNoAction);
    EXPECT_EQ(sent.back().second, HomeDesigns::kFullQuestion);
    transport.answer(HomeDesigns::kAskMakeRoom, "No", 0);
    stepSeconds(2.0);
    EXPECT_EQ(director()->getRunningScene(), homeScene);
    EXPECT_EQ(DesignStore(DesignStore::defaultRoot()).list().size(), 2u);

    tapNode(play);
    transport.answer(HomeDesigns::kAskMakeRoom, "Yes", 0);
    stepSeconds(1.0);
    ASSERT_NE(designScene(), nullptr);
    std::vector<DesignStore::Entry> kept = DesignStore(DesignStore::defaultRoot()).list();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].id, newer);
    EXPECT_TRUE(openedId().empty());  // a new design, named at its first write
}

}  // namespace
}  // namespace welcometest
