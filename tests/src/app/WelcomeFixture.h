// Test set-up of the home scene: the panel fixture (manual clock, recording
// audio engine, private writable folder, in-process transport recording the
// bridge traffic) with the real content pack as the only search path, the
// game's effect catalogue, scale factor 1 and a running home scene entered
// through the director. Helpers tap nodes at their on-screen centres through
// the touch dispatcher. Main thread only.
#pragma once

#include <ctime>
#include <string>

#include "app/Common.h"
#include "app/GameApplication.h"
#include "app/Welcome.h"
#include "src/panels/PanelsFixture.h"
#include "stage/core/Director.h"
#include "stage/core/Scene.h"

namespace welcometest {

class WelcomeFixture : public paneltest::PanelsFixture {
protected:
    void SetUp() override {
        PanelsFixture::SetUp();
        stage::FileUtils::getInstance()->setSearchPaths({VARNELLE_ASSET_DIR});
        TO_SCALE_WIDTH = 1.0f;
        Common::loadEffect();
        RVUtils::start();  // as at start-up: the design scene's banner needs a started bridge
        transport.setAskHandler([](int action, const std::string&) {
            return action == 18 ? std::string("2.4.1") : std::string();
        });
        homeScene = Welcome::scene();
        ASSERT_NE(homeScene, nullptr);
        welcome = dynamic_cast<Welcome*>(homeScene->getChildren().at(0));
        ASSERT_NE(welcome, nullptr);
        director()->replaceScene(homeScene);
        stepFrames(2);
    }

    /// Puts the clock at noon UTC of a date (the same local day in every usual zone).
    void setDate(int year, int month, int day) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        clock_.setMicros(static_cast<int64_t>(timegm(&tm)) * 1000000);
    }

    stage::Scene* homeScene = nullptr;
    Welcome* welcome = nullptr;
};

}  // namespace welcometest
