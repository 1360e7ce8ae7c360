// Parse-and-free throughput of the document reader on a layout document of
// about 300 KB, beside cJSON and RapidJSON (DOM) in the same run. The
// document is generated here in the shape of the game's widget-tree layouts
// (a tree of panels, pictures, buttons and labels with their options, and a
// timeline of key frames), so the run needs no asset pack.
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "src/framework/loading/Json.h"

namespace {

// Generates one JSON text and has three parsers read it. appendWidget writes the widget tree
// recursively, and makeLayoutDocument pads it with key frames up to the target size.
// layoutDocument keeps the result for the whole run, so the three benchmarks get identical bytes
// and the generation stays outside their timed loops. Each timed pass parses the text and frees
// the result again, and a failed parse ends that benchmark with an error.
void appendWidget(std::string& out, int index, int depth) {
    static const char* const kClasses[] = {"Panel", "ImageView", "Button", "Label"};
    // The root is always a Panel. Deeper widgets cycle through the four classes by index, so
    // widget 5 is an ImageView (5 % 4 = 1).
    const char* classname = kClasses[depth == 0 ? 0 : index % 4];
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer,
                  "{\"classname\": \"%s\", \"options\": {\"ZOrder\": %d, \"anchorPointX\": 0.5, "
                  "\"anchorPointY\": %s, \"classname\": \"%s\", \"fileNameData\": {\"path\": "
                  "\"game/kits/item_%03d/%03d.png\"}, \"height\": %d, \"ignoreSize\": %s, \"name\": "
                  "\"node_%d_%d\", \"rotation\": %.2f, \"scaleX\": %.3f, \"scaleY\": 1, \"tag\": %d, "
                  "\"touchAble\": %s, \"visible\": true, \"width\": %d, \"x\": %.1f, \"y\": %.1f, "
                  "\"text\": \"Item \\u00e9 %d\\n\"}, \"children\": [",
                  classname, index % 20, index % 2 ? "0" : "0.5", classname, index % 50, index % 999,
                  40 + index % 700, index % 3 ? "true" : "false", depth, index, (index % 360) * 0.25,
                  0.5 + (index % 10) * 0.125, 1000 + index, index % 5 ? "false" : "true", 30 + index % 500,
                  (index * 37) % 768 + 0.5, (index * 53) % 1024 + 0.25, index);
    out += buffer;
    // Depths 0 to 3 give 1 + 6 + 36 + 216 = 259 widgets.
    if (depth < 3) {
        for (int i = 0; i < 6; ++i) {
            if (i > 0) out += ", ";
            // Numbers the widgets level by level without repeats: the root's children are 1 to 6,
            // those of widget 2 are 13 to 18.
            appendWidget(out, index * 6 + i + 1, depth + 1);
        }
    }
    out += "]}";
}

// The widget tree, then an action list of key frames until ~300 KB.
std::string makeLayoutDocument() {
    std::string out = "{\"textures\": [], \"texturesPng\": [], \"widgetTree\": ";
    out.reserve(320 * 1024);
    appendWidget(out, 0, 0);
    out += ", \"animation\": {\"actionlist\": [";
    // The size is tested before each entry, so the text passes 300 KiB by at most one entry and
    // the closing brackets, well within the 320 KiB reserved.
    for (int action = 0; out.size() < 300 * 1024; ++action) {
        if (action > 0) out += ", ";
        char buffer[512];
        std::snprintf(buffer, sizeof buffer,
                      "{\"name\": \"anim_%d\", \"loop\": %s, \"unittime\": 0.1, \"actionnodelist\": "
                      "[{\"ActionTag\": %d, \"actionframelist\": [{\"frameid\": 0, \"positionx\": %.2f, "
                      "\"positiony\": %.2f, \"scalex\": 1, \"scaley\": 1, \"rotation\": 0, \"opacity\": 255, "
                      "\"tweenType\": %d}, {\"frameid\": %d, \"positionx\": %.2f, \"positiony\": %.2f, "
                      "\"scalex\": 1.2, \"scaley\": 1.2, \"rotation\": -15.5, \"opacity\": 128, "
                      "\"colorr\": 255, \"colorg\": 200, \"colorb\": 180}]}]}",
                      action, action % 2 ? "true" : "false", 1000 + action, action * 1.5, action * 2.25,
                      action % 28, 10 + action % 40, action * 3.5, action * 0.75);
        out += buffer;
    }
    out += "]}}";
    return out;
}

const std::string& layoutDocument() {
    static const std::string document = makeLayoutDocument();
    return document;
}

void BM_KpJson(benchmark::State& state) {
    const std::string& text = layoutDocument();
    for (auto _ : state) {
        kp::Json* root = kp::Json_create(text.c_str());
        if (root == nullptr) {
            // SkipWithError does not leave the loop by itself, hence the break.
            state.SkipWithError("kp::Json_create failed");
            break;
        }
        benchmark::DoNotOptimize(root);
        kp::Json_dispose(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_KpJson);

void BM_cJSON(benchmark::State& state) {
    const std::string& text = layoutDocument();
    for (auto _ : state) {
        cJSON* root = cJSON_Parse(text.c_str());
        if (root == nullptr) {
            state.SkipWithError("cJSON_Parse failed");
            break;
        }
        benchmark::DoNotOptimize(root);
        cJSON_Delete(root);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_cJSON);

void BM_RapidJSON(benchmark::State& state) {
    const std::string& text = layoutDocument();
    for (auto _ : state) {
        // Declared inside the loop so that its destructor, which frees the parsed tree, runs
        // within the timed pass.
        rapidjson::Document document;
        document.Parse(text.c_str());
        if (document.HasParseError()) {
            state.SkipWithError("RapidJSON parse failed");
            break;
        }
        benchmark::DoNotOptimize(&document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJSON);

}  // namespace
