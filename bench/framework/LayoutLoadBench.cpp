// Time to build the node trees of two real layouts of the asset pack,
// "game/json/themes_ui.json" (the design scene's panels and menus) and
// "game/json/hand.json" (a hand page), through RVLayerJson, in milliseconds:
// warm (every picture already in the texture cache) and cold (the texture
// and sprite-frame caches emptied before each load, so pictures are decoded
// again). The pack is found through VARNELLE_ASSET_DIR, else in the build
// folder beside this program (bench/../assets).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/loading/RVLayerJson.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/base/Log.h"
#include "stage/nodes/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"
#include "widgets/RVScrollLayer.h"

namespace {

bool useAssetPack(benchmark::State& state) {
    static const std::string root = [] {
        if (const char* dir = std::getenv("VARNELLE_ASSET_DIR")) return std::string(dir);
        std::error_code error;
        auto self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string() : (self.parent_path().parent_path() / "assets").string();
    }();
    if (root.empty() || !std::filesystem::exists(root + "/game/json/hand.json")) {
        state.SkipWithError("no asset pack: set VARNELLE_ASSET_DIR");
        return false;
    }
    stage::setLogSink([](int, const std::string&, const std::string&) {});
    stage::FileUtils::getInstance()->setSearchPaths({root});
    RVScrollLayer::registerLayoutKinds();
    return true;
}

void emptyCaches() {
    stage::AutoreleasePool::getInstance()->drain();
    stage::SpriteFrameCache::destroyInstance();
    stage::TextureCache::getInstance()->removeAllTextures();
}

void loadOnce(const char* file, benchmark::State& state) {
    RVLayerJson* layer = RVLayerJson::create(file);
    if (layer == nullptr || layer->getSubNodeCount() == 0) state.SkipWithError("layout did not load");
    benchmark::DoNotOptimize(layer);
    stage::AutoreleasePool::getInstance()->drain();
}

void BM_LayoutLoadWarm(benchmark::State& state, const char* file) {
    if (!useAssetPack(state)) return;
    emptyCaches();
    loadOnce(file, state);  // fills the texture cache
    for (auto _ : state) loadOnce(file, state);
    emptyCaches();
}

void BM_LayoutLoadCold(benchmark::State& state, const char* file) {
    if (!useAssetPack(state)) return;
    for (auto _ : state) {
        state.PauseTiming();
        emptyCaches();
        state.ResumeTiming();
        loadOnce(file, state);
    }
    emptyCaches();
}

BENCHMARK_CAPTURE(BM_LayoutLoadWarm, themes_ui, "game/json/themes_ui.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutLoadCold, themes_ui, "game/json/themes_ui.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutLoadWarm, hand, "game/json/hand.json")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LayoutLoadCold, hand, "game/json/hand.json")->Unit(benchmark::kMillisecond);

}  // namespace
