// The process-wide cache of sprite frames by name, filled from sprite-sheet
// property lists: a "frames" dictionary of frame name to frame description
// and a "metadata" dictionary whose "format" (0 to 3) says how frames are
// described (format 0: x/y/width/height/offsetX/offsetY/originalWidth/
// originalHeight numbers; 1 and 2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}",
// "sourceSize" "{w,h}", format 2 adds "rotated"; 3: "textureRect",
// "spriteOffset", "spriteSourceSize", "textureRotated" and "aliases"). The
// cache retains its frames. Main thread only.
#pragma once

#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Map.h"
#include "stage/base/Value.h"
#include "stage/nodes/SpriteFrame.h"

namespace stage {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    /// Adds the frames of a sheet with its image (both resolved through
    /// FileUtils); a missing or malformed sheet or image adds nothing (logged).
    /// Returns the number of frames added.
    size_t addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// The image named by the sheet's metadata "textureFileName" (relative to
    /// the sheet), or the sheet's name with ".png".
    size_t addSpriteFramesWithFile(const std::string& plist);
    /// Frames of an already parsed sheet on a texture.
    size_t addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    /// Null (logged at debug level) for an unknown name; aliases resolve.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    /// Removes the frames named in a sheet.
    void removeSpriteFramesFromFile(const std::string& plist);
    /// Removes frames that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

    // Sheet strings: "{x,y}", "{w,h}" and "{{x,y},{w,h}}"; malformed text
    // reads as zero.
    static Point pointFromString(const std::string& text);
    static Size sizeFromString(const std::string& text);
    static Rect rectFromString(const std::string& text);

private:
    SpriteFrameCache() = default;

    Map<std::string, SpriteFrame*> frames_;  // retained
    std::map<std::string, std::string> aliases_;
};

}  // namespace stage
