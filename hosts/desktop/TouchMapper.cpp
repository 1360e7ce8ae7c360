/*
 * Each call takes one input event and returns the touches it causes, in order, or none when the
 * event does not fit the current state, such as a move without a press. Mouse and screen fingers
 * keep separate state and can be down together. A press must be closed by its up call or by
 * cancelAll before the same source can press again.
 */
#include "TouchMapper.h"

namespace varnelle::desktop {

using Phase = TouchRecord::Phase;

std::vector<TouchRecord> TouchMapper::mouseDown(float x, float y, bool pinchModifier) {
    if (mouseDown_) return {};
    mouseDown_ = true;
    // Fixed for the whole press, so releasing the modifier during the drag does not end the pinch.
    pinch_ = pinchModifier;
    secondDown_ = false;
    pressX_ = lastX_ = x;
    pressY_ = lastY_ = y;
    return {{Phase::kBegan, 0, x, y}};
}

std::vector<TouchRecord> TouchMapper::mouseMove(float x, float y) {
    if (!mouseDown_ || (x == lastX_ && y == lastY_)) return {};
    lastX_ = x;
    lastY_ = y;
    std::vector<TouchRecord> out{{Phase::kMoved, 0, x, y}};
    if (pinch_) {
        // With the press at (100, 100) and the mouse at (130, 90), the mirrored finger is at (70,
        // 110).
        float mirrorX = 2 * pressX_ - x;
        float mirrorY = 2 * pressY_ - y;
        out.push_back({secondDown_ ? Phase::kMoved : Phase::kBegan, 1, mirrorX, mirrorY});
        secondDown_ = true;
    }
    return out;
}

std::vector<TouchRecord> TouchMapper::mouseUp(float x, float y) {
    if (!mouseDown_) return {};
    mouseDown_ = false;
    std::vector<TouchRecord> out{{Phase::kEnded, 0, x, y}};
    // A pinch press released before any movement never began finger 1, so there is nothing to end.
    if (secondDown_) out.push_back({Phase::kEnded, 1, 2 * pressX_ - x, 2 * pressY_ - y});
    secondDown_ = false;
    return out;
}

std::vector<TouchRecord> TouchMapper::fingerDown(int64_t finger, float x, float y) {
    if (fingers_.count(finger)) return {};
    int id = nextFingerId_++;
    fingers_[finger] = id;
    fingerPositions_[finger] = {x, y};
    return {{Phase::kBegan, id, x, y}};
}

std::vector<TouchRecord> TouchMapper::fingerMove(int64_t finger, float x, float y) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    fingerPositions_[finger] = {x, y};
    return {{Phase::kMoved, it->second, x, y}};
}

std::vector<TouchRecord> TouchMapper::fingerUp(int64_t finger, float x, float y) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return {};
    int id = it->second;
    fingers_.erase(it);
    fingerPositions_.erase(finger);
    // Ids are not reused while a finger is down: with 2 and 3 down, lifting 2 makes the next
    // finger 4.
    if (fingers_.empty()) nextFingerId_ = 2;
    return {{Phase::kEnded, id, x, y}};
}

std::vector<TouchRecord> TouchMapper::cancelAll() {
    std::vector<TouchRecord> out;
    if (mouseDown_) {
        out.push_back({Phase::kCancelled, 0, lastX_, lastY_});
        if (secondDown_) out.push_back({Phase::kCancelled, 1, 2 * pressX_ - lastX_, 2 * pressY_ - lastY_});
    }
    for (const auto& [finger, id] : fingers_) {
        auto position = fingerPositions_[finger];
        out.push_back({Phase::kCancelled, id, position.first, position.second});
    }
    mouseDown_ = secondDown_ = false;
    fingers_.clear();
    fingerPositions_.clear();
    nextFingerId_ = 2;
    return out;
}

}  // namespace varnelle::desktop
