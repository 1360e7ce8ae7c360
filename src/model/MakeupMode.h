// The makeup modes: what choosing an item of a category does to the hand.
// The numbers are fixed: the configuration file stores them.
#pragma once

enum MakeupMode : int {
    kMakeupModeSwitchImage = 0,   ///< every operating sprite shows the item at once
    kMakeupModeClickContent = 1,  ///< remembered; a tapped region of the hand shows it
    kMakeupModeGeometry = 2,      ///< a sticker on the current nail's sticker layer
    kMakeupModeDraw = 3,          ///< a pen texture the current nail is painted with
    kMakeupModeClipSprite = 4,    ///< a picture clipped to the nail shape
    kMakeupModeFlowerPrint = 5,   ///< flower-print dots on the current nail's dot layer
};
