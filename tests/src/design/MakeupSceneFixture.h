// Test set-up of the design scene: the panel fixture (manual clock, recording
// audio engine, private writable folder, in-process transport recording the
// bridge traffic) on the real content pack, the game's effect catalogue and
// the scale factors of the frame size (the test environment resets the
// scene's process-wide flags), and a running design scene entered through
// the director. The transport answers every yes/no question with `answer` on
// the next frame. Helpers tap nodes at their on-screen centres through the
// touch dispatcher. Main thread only.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "design/DNScrollView.h"
#include "design/MakeupScene.h"
#include "src/panels/PanelsFixture.h"
#include "stage/base/String.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"

namespace designtest {

class MakeupSceneFixture : public paneltest::PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
        const stage::Size visible = director()->getVisibleSize();
        TO_SCALE_WIDTH = visible.width / 768;
        TO_SCALE_HEIGHT = visible.width / 1024;
        Common::loadEffect();
        transport.setSendHandler([this](int action, int tag, const std::string& argument, bool withCallback) {
            sent.emplace_back(action, argument);
            if (withCallback && action == 3 && !answer.empty()) transport.answer(tag, answer, action);
        });
        transport.setAskHandler([this](int action, const std::string&) {
            auto it = askAnswers.find(action);
            return it == askAnswers.end() ? std::string() : it->second;
        });
        RVUtils::start();
    }

    void TearDown() override {
        TO_SCALE_WIDTH = 1;
        TO_SCALE_HEIGHT = 0.75f;
        PanelsFixture::TearDown();
    }

    /// Builds a design scene, makes it the running scene and lets it enter.
    void enterScene() {
        designScene = MakeupScene::scene();
        ASSERT_NE(designScene, nullptr);
        makeup = dynamic_cast<MakeupScene*>(designScene->getChildren().at(0));
        ASSERT_NE(makeup, nullptr);
        director()->replaceScene(designScene);
        stepFrames(2);
    }

    /// Enters the scene and closes the theme chooser by choosing `theme`, as a player would.
    void enterAndChooseTheme(const char* theme = "live") {
        enterScene();
        stepSeconds(2.1);  // the chooser's first demonstration holds every touch
        tapThemePicture(theme);
        stepSeconds(1.0);
    }

    /// The chooser's picture of `theme`, or null.
    stage::Node* themePicture(const char* theme) const {
        DNScrollView* chooser = makeup->getThemeScroller();
        if (!chooser) return nullptr;
        for (stage::Node* page : chooser->pages) {
            for (stage::Node* child : page->getChildren()) {
                auto* name = dynamic_cast<stage::String*>(child->getUserObject());
                if (name && name->getString() == theme) return child;
            }
        }
        return nullptr;
    }
    /// Scrolls the chooser to the theme's page and taps its picture.
    void tapThemePicture(const char* theme) {
        DNScrollView* chooser = makeup->getThemeScroller();
        ASSERT_NE(chooser, nullptr);
        for (int i = 0; i < 6; ++i) {
            if (std::string(MakeupScene::kThemeNames[i]) == theme) chooser->setScrollToPage(i + 1, 0);
        }
        stage::Node* picture = themePicture(theme);
        ASSERT_NE(picture, nullptr) << theme;
        tapNode(picture);
    }

    void tapAt(const stage::Point& p) { tap(++touchId, p); }
    /// Taps a node of the scene's uiNodes by name.
    void tapUI(const std::string& name) {
        stage::Node* node = makeup->getUINode(name);
        ASSERT_NE(node, nullptr) << name;
        tapNode(node);
    }
    /// Taps a category button of the toolbar by its category and lets the panel settle.
    void openCategory(const std::string& key) {
        tapUI(key);
        stepSeconds(0.8);
    }

    /// The item of the open list with this item number on the page of `theme`, or null.
    stage::Node* listItem(const std::string& category, const std::string& theme, int n) const {
        char key[128];
        std::snprintf(key, sizeof key, "%s#%s#%03i.png", category.c_str(), theme.c_str(), n);
        for (stage::Node* page : makeup->getItemsScroller()->pages) {
            for (stage::Node* child : page->getChildren()) {
                auto* text = dynamic_cast<stage::String*>(child->getUserObject());
                if (text && text->getString() == key) return child;
            }
        }
        return nullptr;
    }

    /// Scrolls the open list to the page of the item and taps it.
    void tapItem(const std::string& category, const std::string& theme, int n) {
        stage::Node* item = listItem(category, theme, n);
        ASSERT_NE(item, nullptr) << category << " " << theme << " " << n;
        DNScrollView* list = makeup->getItemsScroller();
        for (size_t i = 0; i < list->pages.size(); ++i) {
            if (list->pages.at(i) == item->getParent()) list->setScrollToPage(static_cast<int>(i) + 1, 0);
        }
        tapNode(item);
    }

    /// How often the effect of the catalogue key (an MP3 under "sound/") was played.
    int effectsOf(const std::string& key) const { return effectCount("sound/" + key + ".mp3"); }

    stage::Scene* designScene = nullptr;
    MakeupScene* makeup = nullptr;
    /// The answer to every yes/no question; empty: the host does not answer.
    std::string answer = "Yes";
    /// Answers to the host's synchronous questions by action (banner, more games...).
    std::map<int, std::string> askAnswers;
};

}  // namespace designtest
