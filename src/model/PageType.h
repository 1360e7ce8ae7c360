// The two pages of a hand: the whole hand with its five nails, or one
// enlarged nail. A model layer shows no page (0) until its set-up ends.
#pragma once

enum _PageType : int {
    kPageNone = 0,
    kPageHand = 1,
    kPageFinger = 2,
};
