// Shared fixture of the skeleton node, data cache and preloader tests: the
// node fixture's director, pictures and recorder, plus a small skeleton
// written as files: "skel/hero.json" on "skel/hero.atlas" (one 32 x 32 page
// "skel/hero.png"). Bones root (origin), body (10 up), head (20 above the
// body); slots body (20 x 30 picture centred 15 above its bone) and head
// (10 x 10); animations "walk" (1 s, event "step" at 0.25) and "run" (0.5 s).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "../nodes/RVNodeFixture.h"

namespace rvtest {

inline const char* kHeroJson = R"({
  "skeleton": {"name": "hero"},
  "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 10},
            {"name": "head", "parent": "body", "y": 20, "rotation": 30}],
  "slots": [{"name": "body", "bone": "body", "attachment": "body"},
            {"name": "head", "bone": "head", "attachment": "head"}],
  "skins": {"default": {"body": {"body": {"y": 15, "width": 20, "height": 30}},
                        "head": {"head": {"x": 2, "y": 4, "width": 10, "height": 10}}},
            "blue": {"head": {"head": {"path": "body", "width": 12, "height": 12}}}},
  "events": {"step": {"int": 1, "float": 0.5, "string": "left"}},
  "animations": {
    "walk": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}},
             "events": [{"time": 0.25, "name": "step", "int": 2}]},
    "run": {"bones": {"body": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 5, "y": 0}]}}},
    "jump": {"bones": {"head": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 2, "y": 2}]}}}
  }
})";

inline const char* kHeroAtlas =
    "\nhero.png\nsize: 32, 32\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "body\n  rotate: false\n  xy: 0, 0\n  size: 20, 30\n  orig: 20, 30\n  offset: 0, 0\n  index: -1\n"
    "head\n  rotate: false\n  xy: 20, 0\n  size: 10, 10\n  orig: 10, 10\n  offset: 0, 0\n  index: -1\n";

class SkeletonFixture : public RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        namespace fs = std::filesystem;
        root = fs::path(stage::test::scratchFolder()) / "rvnodes";
        fs::create_directories(root / "skel");
        writeText("skel/hero.json", kHeroJson);
        writeText("skel/hero.atlas", kHeroAtlas);
        writePicture(root / "skel/hero.png", stage::Size(32, 32));
    }

    void writeText(const std::string& relative, const std::string& text) const {
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

}  // namespace rvtest
