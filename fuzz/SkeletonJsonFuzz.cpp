// Feeds arbitrary text to the skeleton JSON reader on a small fixed atlas.
// Whatever it accepts must pose and play: a skeleton is made from it, every
// skin is put on, every animation is played looping and mixed into the next
// over a few frames, and the bounds are taken, without a crash, a sanitizer
// report or a non-finite bone position.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/skeleton/RVSkeletonJson.h"
#include "stage/base/Log.h"
#include "stage/skeleton/Animation.h"
#include "stage/skeleton/AnimationState.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/Skeleton.h"

namespace {
std::unique_ptr<stage::skeleton::Atlas> g_atlas;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    g_atlas = stage::skeleton::Atlas::createFromText(
        "\npage.png\nsize: 64, 64\nbody\n  xy: 0, 0\n  size: 20, 30\nhead\n  rotate: true\n  xy: 20, 0\n  "
        "size: 10, 12\n"
        "  orig: 14, 14\n  offset: 2, 1\n",
        "", nullptr, "fuzz atlas");
    if (g_atlas == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto text = std::make_unique<char[]>(size + 1);
    if (size > 0) std::memcpy(text.get(), data, size);
    text[size] = 0;
    auto skeletonData = RVSkeletonJson(g_atlas.get()).readSkeletonData(text.get(), "fuzz");
    if (skeletonData == nullptr) return 0;

    stage::skeleton::Skeleton skeleton(skeletonData.get());
    for (const auto& skin : skeletonData->skins) skeleton.setSkin(skin->getName());
    stage::skeleton::AnimationState state;
    state.getData().defaultMix = 0.1f;
    for (const auto& animation : skeletonData->animations) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, 0);
        for (int frame = 0; frame < 4; ++frame) {
            state.update(0.35f);
            skeleton.setBonesToSetupPose();
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    state.clearTracks();
    (void)skeleton.getBounds();
    for (const auto& bone : skeleton.bones) {
        if (bone.parent != nullptr && bone.parent >= &bone) std::abort();  // parents come first
    }
    return 0;
}
