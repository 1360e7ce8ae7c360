/*
 * Turns parsed sprite sheets into named frames and finds them again by name. Both file loaders
 * read the property list, get the image from the texture cache and pass the two on to
 * addSpriteFramesWithDictionary, which reads the entries according to the sheet's format number.
 * Frames are stored in frames_ under their own names, while the other names a format 3 sheet gives
 * them go to aliases_. That map holds only strings, so finding a frame by alias takes a second
 * lookup in frames_.
 */
#include "stage/nodes/SpriteFrameCache.h"

#include <cstdlib>
#include <vector>

#include "stage/base/Log.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/PropertyList.h"

namespace stage {

namespace {

SpriteFrameCache* s_instance = nullptr;
constexpr const char* kTag = "SpriteFrameCache";

/// The numbers of a sheet string in order: "{{1,2},{3,4}}" gives 1 2 3 4.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float value = std::strtof(p, &end);
            // A sign or dot that starts no number, like the dash in "a-b", leaves end at p.
            // Stepping over it by hand keeps the loop from running for ever.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    return numbers;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/"
    // and "menu.plist" gives an empty string.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!s_instance) s_instance = new SpriteFrameCache();
    return s_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete s_instance;
    // Clearing the pointer lets a later getInstance build a new, empty cache.
    s_instance = nullptr;
}

Point SpriteFrameCache::pointFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    // The count must match exactly: "{5,6}" gives (5, 6), but "{5}" and "{5,6,7}" both give zero.
    return n.size() == 2 ? Point(n[0], n[1]) : Point::ZERO;
}

Size SpriteFrameCache::sizeFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() == 2 ? Size(n[0], n[1]) : Size::ZERO;
}

Rect SpriteFrameCache::rectFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    ValueMap sheet = PropertyList::dictionaryFromFile(plist);
    if (sheet.empty()) {
        // A missing or malformed file was logged by PropertyList already.
        log(kLogDebug, kTag, "no sprite sheet in %s", plist.c_str());
        return 0;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log(kLogDebug, kTag, "no image %s for sheet %s", textureFile.c_str(), plist.c_str());
        return 0;
    }
    return addSpriteFramesWithDictionary(sheet, texture);
}

size_t SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    ValueMap sheet = PropertyList::dictionaryFromFile(plist);
    if (sheet.empty()) {
        // A missing or malformed file was logged by PropertyList already.
        log(kLogDebug, kTag, "no sprite sheet in %s", plist.c_str());
        return 0;
    }
    std::string textureFile = sheet.at("metadata").asValueMap().at("textureFileName").asString();
    if (textureFile.empty()) {
        // Only the extension is swapped, so "ui/menu.plist" looks for "ui/menu.png" and the
        // directory is already in place. A name from the metadata needs the directory put in front
        // instead.
        size_t dot = plist.find_last_of('.');
        textureFile = (dot == std::string::npos ? plist : plist.substr(0, dot)) + ".png";
    } else {
        textureFile = directoryOf(plist) + textureFile;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        log(kLogDebug, kTag, "no image %s for sheet %s", textureFile.c_str(), plist.c_str());
        return 0;
    }
    return addSpriteFramesWithDictionary(sheet, texture);
}

size_t SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture) {
    const ValueMap& frames = sheet.at("frames").asValueMap();
    int format = sheet.at("metadata").asValueMap().at("format").asInt();
    // Tested before the loop, so an unsupported sheet leaves the cache unchanged.
    if (format < 0 || format > 3) {
        log(kLogWarn, kTag, "sprite sheet format %d not supported", format);
        return 0;
    }
    size_t added = 0;
    for (const auto& [name, value] : frames) {
        const ValueMap& f = value.asValueMap();
        Rect rect;
        Point offset;
        Size original;
        bool rotated = false;
        switch (format) {
            case 0:
                rect = Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(),
                            f.at("height").asFloat());
                offset = Point(f.at("offsetX").asFloat(), f.at("offsetY").asFloat());
                // Format 0 sizes may be fractional; original sizes are whole pixels.
                original = Size(std::abs(static_cast<float>(f.at("originalWidth").asInt())),
                                std::abs(static_cast<float>(f.at("originalHeight").asInt())));
                break;
            case 1:
            case 2:
                rect = rectFromString(f.at("frame").asString());
                // The flag counts in format 2 only; a format 1 frame is stored as not rotated even
                // if its entry has the key.
                rotated = format == 2 && f.at("rotated").asBool();
                offset = pointFromString(f.at("offset").asString());
                original = sizeFromString(f.at("sourceSize").asString());
                break;
            case 3: {
                Size spriteSize = sizeFromString(f.at("spriteSize").asString());
                Rect textureRect = rectFromString(f.at("textureRect").asString());
                // The origin comes from textureRect, the size from spriteSize when that has a
                // width. With textureRect "{{10,20},{32,16}}", a spriteSize of "{30,16}" gives 10,
                // 20, 30, 16, and an unreadable one gives 10, 20, 32, 16.
                rect = Rect(textureRect.origin, spriteSize.width > 0 ? spriteSize : textureRect.size);
                rotated = f.at("textureRotated").asBool();
                offset = pointFromString(f.at("spriteOffset").asString());
                original = sizeFromString(f.at("spriteSourceSize").asString());
                // An alias already known from an earlier sheet is pointed at this frame instead.
                for (const Value& alias : f.at("aliases").asValueVector()) aliases_[alias.asString()] = name;
                break;
            }
            default:
                break;
        }
        // Rectangle text that could not be parsed has become a zero rectangle, so it is caught
        // here too and the rest of the sheet still loads.
        if (rect.size.width <= 0 || rect.size.height <= 0) {
            log(kLogWarn, kTag, "frame %s has no size; skipped", name.c_str());
            continue;
        }
        // Without a usable original size the frame counts as untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        frames_.insert(name, SpriteFrame::create(texture, rect, rotated, offset, original));
        // Counts the frames made from this sheet, including those whose name was already in the
        // cache.
        ++added;
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_.insert(name, frame);
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    if (SpriteFrame* frame = frames_.at(name)) return frame;
    auto alias = aliases_.find(name);
    if (alias != aliases_.end()) {
        // This lookup can come back empty, because a frame may be removed while its alias stays.
        // The search then ends in the log line and null.
        if (SpriteFrame* frame = frames_.at(alias->second)) return frame;
    }
    log(kLogDebug, kTag, "no sprite frame named %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
    // Given an alias, this forgets the alias and keeps the frame. Given a frame's own name,
    // aliases for it stay and find nothing until a frame of that name is added again.
    aliases_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // The sheet is read again just for its names, so a frame of the same name is removed whichever
    // sheet it came from.
    ValueMap sheet = PropertyList::dictionaryFromFile(plist);
    for (const auto& entry : sheet.at("frames").asValueMap()) frames_.erase(entry.first);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& entry : frames_) {
        // A count of 1 is the map's own reference. The names are collected first because erasing
        // inside this loop would invalidate its iterator.
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    }
    for (const std::string& name : unused) frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    aliases_.clear();
}

}  // namespace stage
