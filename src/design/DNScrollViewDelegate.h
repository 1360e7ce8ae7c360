// DNScrollViewDelegate: what a DNScrollView tells its owner. The view does not
// retain its delegate; the owner outlives the view or clears it. Main (GL)
// thread only.
#pragma once

class DNScrollView;

class DNScrollViewDelegate {
public:
    virtual ~DNScrollViewDelegate() = default;
    /// An animated offset change, snap or settle has ended.
    virtual void scrollViewDidEndDecelerating(DNScrollView* view) = 0;
    /// A paging drag is about to move the view to another page (1-based).
    virtual void scrollToAnotherPage(DNScrollView* view, int page) = 0;
};
