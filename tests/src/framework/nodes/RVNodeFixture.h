// Shared fixture of the RVBase, RVSprite and RVLayer tests: a clean director
// on the test environment (manual clock, fresh engine and game state) with a
// running empty scene, a folder of small pictures of distinct sizes (so a
// content size tells which picture is shown) as the only asset root, and a
// handler target that records the events it receives. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/nodes/RVBase.h"
#include "framework/nodes/RVLayer.h"
#include "framework/nodes/RVSprite.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"
#include "stage/image/Image.h"
#include "stage/input/TouchDispatcher.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "support/DirectorFixture.h"
#include "support/TestPictures.h"

namespace rvtest {

/// Picture sizes of the fixture's asset folder.
inline const stage::Size kNoneSize(4, 4);
inline const stage::Size kFrameSize(6, 6);
inline const stage::Size kASize(40, 20);
inline const stage::Size kASelectedSize(42, 22);
inline const stage::Size kADisabledSize(44, 24);
inline const stage::Size kBSize(50, 30);

/// Records every event as a short name; answers the two queries as told.
class Recorder : public stage::Ref {
public:
    void touchAble(stage::Node*, void*) { events.push_back("touchAble"); }
    void click(stage::Node*, void*) { events.push_back("click"); }
    void dblClick(stage::Node*, void*) { events.push_back("dblClick"); }
    bool beforeMoving(stage::Node*, void*) {
        events.push_back("beforeMoving");
        return allowBeforeMoving;
    }
    bool willMoveTo(stage::Node*, void* data) {
        events.push_back("willMoveTo");
        lastPosition = static_cast<RVTouchEvent*>(data)->position;
        return allowWillMoveTo;
    }
    void moving(stage::Node*, void* data) {
        events.push_back("moving");
        lastPosition = static_cast<RVTouchEvent*>(data)->position;
    }
    void moveEnded(stage::Node*, void* data) {
        events.push_back("moveEnded");
        lastEvent = *static_cast<RVTouchEvent*>(data);
    }
    void selected(stage::Node* node) { selectedNodes.push_back(node); }
    void touchEnded(stage::Node*, void*) { events.push_back("touchEnded"); }
    void touchCancelled(stage::Node*, void*) { events.push_back("touchCancelled"); }

    int count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events) n += e == name ? 1 : 0;
        return n;
    }

    std::vector<std::string> events;
    std::vector<stage::Node*> selectedNodes;
    stage::Point lastPosition;
    RVTouchEvent lastEvent;
    bool allowBeforeMoving = true;
    bool allowWillMoveTo = true;
};

class RVNodeFixture : public stage::test::DirectorFixture {
protected:
    using DirectorFixture::DirectorFixture;

    void SetUp() override {
        DirectorFixture::SetUp();
        namespace fs = std::filesystem;
        fs::path root = fs::path(stage::test::scratchFolder()) / "rvnodes";
        fs::create_directories(root / "base");
        writePicture(root / "base/none.png", kNoneSize);
        writePicture(root / "base/frameleft.png", kFrameSize);
        writePicture(root / "a.png", kASize);
        writePicture(root / "a_selected.png", kASelectedSize);
        writePicture(root / "a_disabled.png", kADisabledSize);
        writePicture(root / "b.png", kBSize);
        stage::FileUtils::getInstance()->setSearchPaths({root.string()});
        scene = runEmptyScene();
    }

    void TearDown() override {
        // Pictures still decoding reach their sprites while the scene is alive.
        stage::TextureCache::getInstance()->waitForAsyncDecodes();
        stage::TextureCache::getInstance()->pumpCompletions();
        DirectorFixture::TearDown();
    }

    static void writePicture(const std::filesystem::path& path, const stage::Size& size) {
        if (std::filesystem::exists(path)) return;
        stage::Image image;
        image.initWithSize(static_cast<int>(size.width), static_cast<int>(size.height));
        image.saveToFile(path.string());
    }

    /// Writes blank pictures of the given sizes (paths relative to a scratch
    /// folder `folder`) and searches that folder after the fixture's own.
    static void addPictureFolder(const std::string& folder,
                                 const std::vector<std::pair<std::string, stage::Size>>& pictures) {
        namespace fs = std::filesystem;
        fs::path root = fs::path(stage::test::scratchFolder()) / folder;
        for (const auto& [path, size] : pictures) {
            fs::create_directories((root / path).parent_path());
            writePicture(root / path, size);
        }
        std::vector<std::string> paths = stage::FileUtils::getInstance()->getSearchPaths();
        paths.push_back(root.string());
        stage::FileUtils::getInstance()->setSearchPaths(paths);
    }

    /// A sprite of "a.png" (40 x 20) centred at `position`, not added anywhere.
    /// Touch registration happens on entering the stage, so touch flags are
    /// set before the sprite is added.
    static RVSprite* makeSprite(const stage::Point& position) {
        RVSprite* sprite = RVSprite::create("a.png");
        sprite->setPosition(position);
        return sprite;
    }
    /// makeSprite, added to `parent` (the scene by default).
    RVSprite* addSprite(const stage::Point& position, stage::Node* parent = nullptr) {
        RVSprite* sprite = makeSprite(position);
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }
    /// A clickable sprite reporting clicks to `rec`, added to the scene.
    RVSprite* addClickSprite(const stage::Point& position, Recorder& rec) {
        RVSprite* sprite = makeSprite(position);
        sprite->setOnClick(&rec, rvtouch_selector(Recorder::click));
        scene->addChild(sprite);
        return sprite;
    }

    stage::TouchDispatcher* touches() const { return director()->getTouchDispatcher(); }
    void begin(int id, const stage::Point& p) { touches()->injectTouch(stage::TouchPhase::kBegan, id, p); }
    void move(int id, const stage::Point& p) { touches()->injectTouch(stage::TouchPhase::kMoved, id, p); }
    void end(int id, const stage::Point& p) { touches()->injectTouch(stage::TouchPhase::kEnded, id, p); }
    void cancel(int id, const stage::Point& p) {
        touches()->injectTouch(stage::TouchPhase::kCancelled, id, p);
    }
    void tap(int id, const stage::Point& p) {
        begin(id, p);
        end(id, p);
    }

    stage::Scene* scene = nullptr;
    Recorder recorder;
};

}  // namespace rvtest
