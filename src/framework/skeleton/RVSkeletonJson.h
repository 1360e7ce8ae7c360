// RVSkeletonJson: reads the skeleton JSON document (format in
// stage/skeleton/README.md) into skeleton data whose region attachments show
// the regions of one atlas. The atlas is not owned and must outlive the data.
// Text is read leniently where its meaning is clear (unknown keys, entries
// naming missing slots, bones, regions or events are skipped with a log
// line); a document whose structure cannot be trusted (no object, missing or
// circular parents, a slot without its bone, absurd sizes or non-finite
// numbers) gives null with a log line. Any thread may read (the worker of the
// layout preloader does); the reader touches no texture.
#pragma once

#include <memory>
#include <string>

namespace stage::skeleton {
class Atlas;
class SkeletonData;
}  // namespace stage::skeleton

class RVSkeletonJson {
public:
    explicit RVSkeletonJson(const stage::skeleton::Atlas* regions) : atlas(regions) {}

    /// Reads a content file; null (logged) when it cannot be read or is rejected.
    std::unique_ptr<stage::skeleton::SkeletonData> readSkeletonDataFile(const std::string& path) const;
    /// Reads NUL-terminated text; `sourceName` names it in log lines.
    std::unique_ptr<stage::skeleton::SkeletonData> readSkeletonData(const char* text,
                                                                    const std::string& sourceName) const;

    /// Multiplies positions, lengths, sizes and translations (not scales or angles).
    float scale = 1;

private:
    const stage::skeleton::Atlas* atlas;
};
