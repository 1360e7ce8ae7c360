// The root of what the director shows: a node the size of the design area
// that ignores its anchor for positioning. The director retains the running
// scene. Main thread only.
#pragma once

#include "stage/core/Node.h"

namespace stage {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

}  // namespace stage
