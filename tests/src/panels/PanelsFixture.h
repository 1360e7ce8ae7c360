// Shared set-up of the panel tests: the framework node fixture (manual clock,
// recording audio engine, a writable folder of its own for the stored sound
// switches, fresh RVUtils state, running scene, small pictures, event
// recorder) plus pictures of distinct sizes for the menus and the music
// switch, and an in-process transport that records outgoing bridge actions.
// Main thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/utils/RVInProcessTransport.h"
#include "framework/utils/RVUtils.h"
#include "src/framework/nodes/RVNodeFixture.h"
#include "stage/audio/AudioEngine.h"
#include "stage/services/UserDefault.h"

namespace paneltest {

inline const stage::Size kMainSize(40, 20);
inline const stage::Size kMainOpenedSize(46, 26);
inline const stage::Size kMusicOnSize(30, 30);
inline const stage::Size kMusicOffSize(32, 32);
inline const stage::Size kCustomOffSize(34, 34);

/// Receives the toolbar's item presses.
class ItemRecorder : public stage::Ref {
public:
    void pressed(stage::Ref* item) { items.push_back(dynamic_cast<stage::Node*>(item)); }
    std::vector<int> tags() const {
        std::vector<int> out;
        for (auto* node : items) out.push_back(node ? node->getTag() : -1);
        return out;
    }
    std::vector<stage::Node*> items;
};

class PanelsFixture : public rvtest::RVNodeFixture {
protected:
    void SetUp() override {
        RVNodeFixture::SetUp();
        namespace fs = std::filesystem;
        fs::path root = fs::path(stage::test::scratchFolder()) / "panels";
        fs::create_directories(root / "button");
        writePicture(root / "main.png", kMainSize);
        writePicture(root / "main_opened.png", kMainOpenedSize);
        writePicture(root / "button/music_def_on.png", kMusicOnSize);
        writePicture(root / "button/music_def_off.png", kMusicOffSize);
        writePicture(root / "custom_off.png", kCustomOffSize);
        std::vector<std::string> paths = stage::FileUtils::getInstance()->getSearchPaths();
        paths.push_back(root.string());
        stage::FileUtils::getInstance()->setSearchPaths(paths);
        root_ = root;

        transport.setSendHandler([this](int action, int, const std::string& argument, bool) {
            sent.emplace_back(action, argument);
        });
        RVBridgeTransport::install(&transport);
        stepFrames(1);  // the first frame after a start has no delta
    }

    /// Steps whole frames covering at least `seconds`.
    void stepSeconds(double seconds) { stepFrames(static_cast<int>(seconds * 1e6 / kFrameMicros + 0.999)); }

    int sentCount(int action) const {
        int n = 0;
        for (const auto& s : sent) n += s.first == action ? 1 : 0;
        return n;
    }
    /// The arguments of every action `action` sent, in order.
    std::vector<std::string> argumentsOf(int action) const {
        std::vector<std::string> out;
        for (const auto& s : sent) {
            if (s.first == action) out.push_back(s.second);
        }
        return out;
    }
    /// How often the effect file `path` was played.
    int effectCount(const std::string& path) const {
        int n = 0;
        for (const auto& call : audio.calls()) n += call.name == "playEffect" && call.path == path ? 1 : 0;
        return n;
    }

    /// The centre of `node` on the screen.
    static stage::Point centreOf(const stage::Node* node) {
        const stage::Size size = node->getContentSize();
        return node->convertToWorldSpace(stage::Point(size.width / 2, size.height / 2));
    }
    /// A tap (a new touch) at the node's centre on the screen, through the dispatcher.
    void tapNode(const stage::Node* node) { tap(++touchId, centreOf(node)); }

    RVInProcessTransport transport;
    std::vector<std::pair<int, std::string>> sent;
    std::filesystem::path root_;
    int touchId = 0;  // the id of the last touch a helper made
};

}  // namespace paneltest
