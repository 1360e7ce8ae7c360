// What a node that shows one frame at a time offers to frame animation
// (Animate): setting and reading the displayed frame. Frames are engine
// objects (in practice sprite frames); the node keeps the frame it shows.
// Sprites implement it. Main thread only.
#pragma once

#include "stage/base/Ref.h"

namespace stage {

class FrameDisplay {
public:
    virtual ~FrameDisplay() = default;
    /// Shows the frame; the display retains it as long as it shows it.
    virtual void setDisplayFrameObject(Ref* frame) = 0;
    /// The frame shown now, or null.
    virtual Ref* getDisplayFrameObject() const = 0;
};

}  // namespace stage
