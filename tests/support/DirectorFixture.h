// A test fixture that gives every test a clean director on the test
// environment (manual clock, fresh singletons, a folder of its own): it
// resets the director with a GL view of the given frame size and design
// resolution (no-border), and steps frames of 1/60 s (16 667 us, rounded up
// so that 60 frames cover a full second). Tear-down resets the director
// again before the environment's own tear-down. Main thread only.
#pragma once

#include <cstdint>

#include "stage/base/Geometry.h"
#include "support/TestEnvironment.h"

namespace stage {
class Director;
class Scene;
}  // namespace stage

namespace stage::test {

class DirectorFixture : public TestEnvironment {
public:
    static constexpr int64_t kFrameMicros = 16667;

protected:
    explicit DirectorFixture(const Size& frameSizeInPixels = Size(768, 1024),
                             const Size& designSize = Size(768, 1024))
        : frameSize_(frameSizeInPixels), designSize_(designSize) {}

    void SetUp() override;
    void TearDown() override;

    Director* director() const;
    /// Advances the clock by one frame and runs the director's main loop, n times.
    void stepFrames(int n = 1);
    /// Advances the clock by `micros` and runs one main loop.
    void stepMicros(int64_t micros);
    /// A new empty scene, made the running scene.
    Scene* runEmptyScene();

private:
    Size frameSize_;
    Size designSize_;
};

}  // namespace stage::test
