/*
 * Puts a director reset before and after each test and drives frames by hand. A step moves the
 * manual clock first and then runs the main loop, so the loop sees the new time.
 */
#include "support/DirectorFixture.h"

#include "stage/core/Director.h"
#include "stage/core/GLView.h"
#include "stage/core/Scene.h"

namespace stage::test {

void DirectorFixture::SetUp() {
    // The environment has to stand before the director is reset on it; TearDown goes in the
    // opposite order.
    TestEnvironment::SetUp();
    Director::getInstance()->reset(frameSize_);
    Director::getInstance()->getOpenGLView()->setDesignResolutionSize(designSize_.width, designSize_.height,
                                                                      ResolutionPolicy::kNoBorder);
}

void DirectorFixture::TearDown() {
    Director::getInstance()->reset(frameSize_);
    TestEnvironment::TearDown();
}

Director* DirectorFixture::director() const { return Director::getInstance(); }

void DirectorFixture::stepFrames(int n) {
    for (int i = 0; i < n; ++i) stepMicros(kFrameMicros);
}

void DirectorFixture::stepMicros(int64_t micros) {
    clock_.advanceMicros(micros);
    Director::getInstance()->mainLoop();
}

Scene* DirectorFixture::runEmptyScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace stage::test
