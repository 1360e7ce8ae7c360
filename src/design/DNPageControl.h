// DNPageControl: the row of page dots beside a DNScrollView. Every page has a
// plain dot; the current page's dot is hidden and the current-dot sprite
// stands in its place. The control is visible only with more than one page.
// The dots and the current dot are children (retained through the scene
// graph, the dots also in `dots`). Main (GL) thread only.
#pragma once

#include <string>

#include "stage/base/Vector.h"
#include "stage/core/Node.h"

namespace stage {
class Sprite;
}

class DNPageControl : public stage::Node {
public:
    /// Null when the node cannot be initialised. Without a current-dot
    /// picture the control shows nothing (setNumberOfPages does nothing).
    static DNPageControl* create(const char* normalFile, const char* currentFile, float spacing);

    /// Lays out `n` dots `spacing` apart and shows page 1.
    void setNumberOfPages(int n);
    /// 1-based; out of range, or with missing dots, changes nothing.
    void setCurrentPage(int page);

    int getNumberOfPages() const { return numberOfPages; }
    const stage::Vector<stage::Sprite*>& getDots() const { return dots; }
    stage::Sprite* getCurrentDot() const { return currentDot; }

protected:
    DNPageControl() = default;
    bool initWithFiles(const char* normal, const char* current, float dotSpacing);

    int numberOfPages = 0;
    float spacing = 5;
    std::string normalFile;
    stage::Vector<stage::Sprite*> dots;   // retained, children
    stage::Sprite* currentDot = nullptr;  // a child
};
