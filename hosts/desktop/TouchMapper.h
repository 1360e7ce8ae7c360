// Turns mouse and touch-screen input into touches with stable ids. The
// mouse is touch 0. With the pinch modifier held at the press, a second
// finger (id 1) joins on the first movement, mirrored about the press point,
// so dragging away from the press spreads both fingers (pinch) and circling
// it turns them (rotate). Touch-screen fingers get ids from 2 upward for as
// long as they are down. Positions are frame pixels from the top-left.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace varnelle::desktop {

struct TouchRecord {
    enum class Phase { kBegan, kMoved, kEnded, kCancelled };
    Phase phase;
    int id;
    float x;
    float y;
};

class TouchMapper {
public:
    std::vector<TouchRecord> mouseDown(float x, float y, bool pinchModifier);
    std::vector<TouchRecord> mouseMove(float x, float y);
    std::vector<TouchRecord> mouseUp(float x, float y);
    std::vector<TouchRecord> fingerDown(int64_t finger, float x, float y);
    std::vector<TouchRecord> fingerMove(int64_t finger, float x, float y);
    std::vector<TouchRecord> fingerUp(int64_t finger, float x, float y);
    /// Cancels every touch that is down (the window lost focus).
    std::vector<TouchRecord> cancelAll();

private:
    bool mouseDown_ = false;
    bool pinch_ = false;
    bool secondDown_ = false;
    float pressX_ = 0, pressY_ = 0;
    float lastX_ = 0, lastY_ = 0;
    std::map<int64_t, int> fingers_;  // SDL finger -> touch id
    std::map<int64_t, std::pair<float, float>> fingerPositions_;
    int nextFingerId_ = 2;
};

}  // namespace varnelle::desktop
