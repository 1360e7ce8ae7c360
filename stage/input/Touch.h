// One finger on the screen: its id and where it is, was on the previous
// event, and started, both in points (y up, the design space) and in frame
// pixels from the top-left corner (the host's view). The touch dispatcher
// creates and updates touches and retains them while the finger is down;
// delegates that keep one beyond the callback retain it. Main thread only.
#pragma once

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Touch : public Ref {
public:
    static Touch* create(int id, const Point& locationInView, const Point& location);

    int getId() const { return id_; }
    /// Points, y up.
    const Point& getLocation() const { return location_; }
    const Point& getPreviousLocation() const { return previousLocation_; }
    const Point& getStartLocation() const { return startLocation_; }
    /// Frame pixels from the top-left corner.
    const Point& getLocationInView() const { return locationInView_; }
    const Point& getPreviousLocationInView() const { return previousLocationInView_; }
    const Point& getStartLocationInView() const { return startLocationInView_; }

    /// Moves the touch: the current locations become the previous ones.
    void moveTo(const Point& locationInView, const Point& location);

private:
    Touch() = default;

    int id_ = 0;
    Point location_;
    Point previousLocation_;
    Point startLocation_;
    Point locationInView_;
    Point previousLocationInView_;
    Point startLocationInView_;
};

}  // namespace stage
