/*
 * Turns skeleton JSON text into a SkeletonData through a Reader that lives for one call. The
 * public methods own the file text and the JSON tree, while Reader::read fills the result section
 * by section; later sections look up names stored by earlier ones, so their order is fixed.
 * Trouble takes one of two paths: skip logs and drops an entry or a value, and reject logs and
 * returns a false that normally travels up until read gives null and the half-filled data is
 * destroyed. Timeline keys are gathered and sorted by time before they enter a timeline.
 */
#include "framework/skeleton/RVSkeletonJson.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "framework/loading/Json.h"
#include "stage/base/Log.h"
#include "stage/skeleton/Animation.h"
#include "stage/skeleton/Atlas.h"
#include "stage/skeleton/AtlasAttachmentLoader.h"
#include "stage/skeleton/SkeletonData.h"

using namespace stage::skeleton;

namespace {

constexpr const char* kTag = "RVSkeletonJson";
// The limits are inclusive: 1000 list entries are read, 1001 reject the document. Raw entries are
// counted, so duplicates that would be skipped count too. The log messages below spell these
// figures out as text and have to change together with them.
constexpr int kMaxBones = 1000;
constexpr int kMaxSlots = 1000;
// Applies to each key list on its own, not to an animation as a whole.
constexpr int kMaxKeys = 100000;
constexpr float kMaxSeconds = 3600;

/// One reading: the document, where it came from, and whether it is still trusted.
class Reader {
public:
    Reader(const std::string& sourceName, const Atlas* atlas, float valueScale)
        : source(sourceName), loader(atlas), scale(valueScale) {}

    std::unique_ptr<SkeletonData> read(kp::Json* root);

private:
    // The bool readers can refuse the whole document; the void ones can only leave entries out,
    // whatever they meet.
    bool readBones(kp::Json* bones, SkeletonData& data);
    bool readSlots(kp::Json* slots, SkeletonData& data);
    void readSkins(kp::Json* skins, SkeletonData& data);
    void readEvents(kp::Json* events, SkeletonData& data);
    bool readAnimation(kp::Json* animation, SkeletonData& data);
    // `a` and `b` are the member names of the first and second value; `b` is null for one-value
    // timelines, and both are null for colours, which read "color" instead.
    bool readCurveKeys(kp::Json* keys, CurveTimeline& timeline, const char* a, const char* b,
                       float valueScale, float defaultValue);
    bool readTime(kp::Json* key, float& time);

    /// A number member; `fallback` when absent or not a number; false (logged) when not finite.
    bool number(kp::Json* object, const char* key, float fallback, float& out);
    // The result is false in every case, so a bool reader can log and fail in one `return
    // reject(...)`. A null name is printed as empty text because %s must not receive null.
    bool reject(const char* what, const char* name) {
        stage::log(stage::kLogWarn, kTag, "%s: %s %s; the skeleton is not read", source.c_str(), what,
                   name != nullptr ? name : "");
        return false;
    }
    // Returns nothing: the caller decides whether to drop the entry or go on with a default.
    void skip(const char* what, const char* name) {
        stage::log(stage::kLogWarn, kTag, "%s: %s %s; skipped", source.c_str(), what,
                   name != nullptr ? name : "");
    }

    // A reference, not a copy: the string has to outlive the reader, which holds because
    // readSkeletonData makes the reader as a local.
    const std::string& source;
    AtlasAttachmentLoader loader;
    float scale;
};

// A member of the wrong type counts as absent. So "slots" written as an object means no slots,
// while "bones" written as an object rejects the document, as a missing list does.
kp::Json* member(kp::Json* object, const char* key, int type) {
    kp::Json* item = kp::Json_getItem(object, key);
    return item != nullptr && item->type == type ? item : nullptr;
}

/// "rrggbbaa" or "rrggbb" hex; false for anything else.
bool readColor(const char* text, float* rgba) {
    if (text == nullptr) return false;
    const size_t length = std::strlen(text);
    if (length != 8 && length != 6) return false;
    // Takes two digits per channel; the length check above guarantees the second one exists.
    // "ff8000" gives 255, 128 and 0, stored as 1, about 0.502 and 0, with alpha set to 1
    // afterwards.
    for (size_t i = 0; i < length; i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        rgba[i / 2] = static_cast<float>(value) / 255.0f;
    }
    if (length == 6) rgba[3] = 1;
    return true;
}

/// The "color" member into the four values; false (values untouched) when it is there but does not read.
bool readColorMember(kp::Json* object, float& r, float& g, float& b, float& a) {
    const char* text = kp::Json_getString(object, "color", nullptr);
    if (text == nullptr) return true;
    // Read into a local array first, because readColor stores each channel as soon as it is parsed
    // and may still fail on a later one.
    float rgba[4];
    if (!readColor(text, rgba)) return false;
    r = rgba[0];
    g = rgba[1];
    b = rgba[2];
    a = rgba[3];
    return true;
}

bool Reader::number(kp::Json* object, const char* key, float fallback, float& out) {
    kp::Json* item = kp::Json_getItem(object, key);
    // Set before any check, so `out` holds the fallback on every path that does not store the
    // member's own value.
    out = fallback;
    if (item == nullptr) return true;
    // A wrong type is forgiven and costs only the value, whereas a non-finite number below returns
    // false, which most callers turn into a rejection.
    if (item->type != kp::Json_Number) {
        skip("a value that is not a number:", key);
        return true;
    }
    if (!std::isfinite(item->valueFloat)) return reject("a number out of range at", key);
    out = item->valueFloat;
    return true;
}

// A key without "time" sits at 0.
bool Reader::readTime(kp::Json* key, float& time) {
    if (!number(key, "time", 0, time)) return false;
    // number() has already refused NaN, which would pass both comparisons here. Exactly 0 and
    // exactly 3600 are accepted.
    if (time < 0 || time > kMaxSeconds) return reject("a key time outside 0 to 3600 s in", key->name);
    return true;
}

// Any early null return frees what has been read so far, since `data` is the sole owner.
std::unique_ptr<SkeletonData> Reader::read(kp::Json* root) {
    auto data = std::make_unique<SkeletonData>();
    if (kp::Json* skeleton = member(root, "skeleton", kp::Json_Object)) {
        if (const char* name = kp::Json_getString(skeleton, "name", nullptr)) data->name = name;
        if (!number(skeleton, "width", 0, data->width) || !number(skeleton, "height", 0, data->height))
            return nullptr;
        data->width *= scale;
        data->height *= scale;
    }
    // Slots need bone indices, skins need slot indices, and animations need bones, slots and
    // events. Moving a section ahead of one it depends on would make its names look unknown.
    if (!readBones(member(root, "bones", kp::Json_Array), *data)) return nullptr;
    if (!readSlots(member(root, "slots", kp::Json_Array), *data)) return nullptr;
    readSkins(member(root, "skins", kp::Json_Object), *data);
    readEvents(member(root, "events", kp::Json_Object), *data);
    if (kp::Json* animations = member(root, "animations", kp::Json_Object)) {
        for (kp::Json* animation = animations->child; animation != nullptr; animation = animation->next) {
            if (!readAnimation(animation, *data)) return nullptr;
        }
    }
    return data;
}

// ---------------------------------------------------------------- bones and slots

bool Reader::readBones(kp::Json* bones, SkeletonData& data) {
    if (bones == nullptr) {
        reject("no bones list", "");
        return false;
    }
    if (kp::Json_getSize(bones) > kMaxBones) return reject("more than 1000 bones", "");

    // 1. every bone as written, with its parent's name
    struct Raw {
        BoneData bone;
        std::string parentName;
    };
    std::vector<Raw> raw;
    // Maps a name to its position in `raw`, which differs from the position in the document once a
    // duplicate has been skipped.
    std::map<std::string, int> indexByName;
    for (kp::Json* item = bones->child; item != nullptr; item = item->next) {
        const char* name =
            item->type == kp::Json_Object ? kp::Json_getString(item, "name", nullptr) : nullptr;
        if (name == nullptr) return reject("a bone without a name", "");
        // The first bone of a name wins; children naming it attach to that one.
        if (indexByName.count(name) != 0) {
            skip("a second bone named", name);
            continue;
        }
        Raw entry;
        entry.bone.name = name;
        if (const char* parent = kp::Json_getString(item, "parent", nullptr)) entry.parentName = parent;
        BoneData& b = entry.bone;
        if (!number(item, "length", 0, b.length) || !number(item, "x", 0, b.x) ||
            !number(item, "y", 0, b.y) || !number(item, "rotation", 0, b.rotation) ||
            !number(item, "scaleX", 1, b.scaleX) || !number(item, "scaleY", 1, b.scaleY))
            return false;
        // Scaled once, here; rotation and scaleX/scaleY are ratios or angles and stay as written.
        b.length *= scale;
        b.x *= scale;
        b.y *= scale;
        indexByName[name] = static_cast<int>(raw.size());
        raw.push_back(std::move(entry));
    }
    if (raw.empty()) return reject("no bones", "");

    // 2. parents resolved; then parents before children, refusing cycles
    std::vector<int> parentOf(raw.size(), -1);
    for (size_t i = 0; i < raw.size(); ++i) {
        // No parent name leaves -1, which marks a root. Several roots are accepted.
        if (raw[i].parentName.empty()) continue;
        auto it = indexByName.find(raw[i].parentName);
        if (it == indexByName.end()) return reject("a missing parent bone:", raw[i].parentName.c_str());
        parentOf[i] = it->second;
    }
    // Lists `raw` positions in their final order. Each walk below climbs from a bone to its root,
    // or to a bone already placed, and then places the climbed bones from the top down.
    std::vector<int> order;
    std::vector<int> state(raw.size(), 0);  // 0 new, 1 on the current chain, 2 placed
    for (size_t start = 0; start < raw.size(); ++start) {
        std::vector<int> chain;
        for (int i = static_cast<int>(start); i >= 0 && state[static_cast<size_t>(i)] != 2;
             i = parentOf[static_cast<size_t>(i)]) {
            // Meeting a bone of the current walk again means the parents loop: with a under b and
            // b under a, the walk goes a, b, a and stops here. A bone that is its own parent is
            // caught on the second step.
            if (state[static_cast<size_t>(i)] == 1)
                return reject("bones whose parents form a cycle at",
                              raw[static_cast<size_t>(i)].bone.name.c_str());
            state[static_cast<size_t>(i)] = 1;
            chain.push_back(i);
        }
        // Reversed because the chain runs child to ancestor. For hand, arm, root written in that
        // order, the first walk gathers 0, 1, 2 and places 2, 1, 0, so the next two starts find
        // nothing left to do.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            state[static_cast<size_t>(*it)] = 2;
            order.push_back(*it);
        }
    }
    // Inverts `order`, since parent indices still refer to `raw`. In the example newIndex is 2, 1,
    // 0: hand ends at index 2 and its parent, raw index 1, becomes 1.
    std::vector<int> newIndex(raw.size());
    for (size_t i = 0; i < order.size(); ++i) newIndex[static_cast<size_t>(order[i])] = static_cast<int>(i);
    for (int i : order) {
        BoneData bone = raw[static_cast<size_t>(i)].bone;
        const int parent = parentOf[static_cast<size_t>(i)];
        bone.parent = parent >= 0 ? newIndex[static_cast<size_t>(parent)] : -1;
        data.bones.push_back(std::move(bone));
    }
    return true;
}

// A slot that cannot be named apart is skipped, but one without a valid bone rejects the document.
// No slots at all is accepted.
bool Reader::readSlots(kp::Json* slots, SkeletonData& data) {
    if (slots == nullptr) return true;
    if (kp::Json_getSize(slots) > kMaxSlots) return reject("more than 1000 slots", "");
    for (kp::Json* item = slots->child; item != nullptr; item = item->next) {
        const char* name =
            item->type == kp::Json_Object ? kp::Json_getString(item, "name", nullptr) : nullptr;
        if (name == nullptr) {
            skip("a slot without a name", "");
            continue;
        }
        if (data.findSlotIndex(name) >= 0) {
            skip("a second slot named", name);
            continue;
        }
        const char* boneName = kp::Json_getString(item, "bone", nullptr);
        // The bone index is the one after reordering, so data.bones has to be final by now.
        const int bone = boneName != nullptr ? data.findBoneIndex(boneName) : -1;
        if (bone < 0) return reject("a slot without an existing bone:", name);
        SlotData slot;
        slot.name = name;
        slot.bone = bone;
        // The slot is kept on a bad colour, with the colour it was constructed with.
        if (!readColorMember(item, slot.r, slot.g, slot.b, slot.a))
            skip("an unreadable colour of slot", name);
        if (const char* attachment = kp::Json_getString(item, "attachment", nullptr))
            slot.attachmentName = attachment;
        data.slots.push_back(std::move(slot));
    }
    return true;
}

// ---------------------------------------------------------------- skins and events

void Reader::readSkins(kp::Json* skins, SkeletonData& data) {
    if (skins == nullptr) return;
    for (kp::Json* skinItem = skins->child; skinItem != nullptr; skinItem = skinItem->next) {
        if (skinItem->type != kp::Json_Object) continue;
        auto skin = std::make_unique<Skin>(skinItem->name);
        for (kp::Json* slotItem = skinItem->child; slotItem != nullptr; slotItem = slotItem->next) {
            const int slot = data.findSlotIndex(slotItem->name);
            if (slot < 0 || slotItem->type != kp::Json_Object) {
                skip("skin entries of an unknown slot", slotItem->name);
                continue;
            }
            for (kp::Json* item = slotItem->child; item != nullptr; item = item->next) {
                if (item->type != kp::Json_Object) continue;
                const char* path = kp::Json_getString(item, "path", item->name);
                // The loader gets an entry name and a path; without a "path" member the entry name
                // serves as both.
                std::unique_ptr<RegionAttachment> attachment =
                    loader.newRegionAttachment(item->name, path != nullptr ? path : item->name);
                if (attachment == nullptr) {
                    skip("an attachment without its atlas region:", item->name);
                    continue;
                }
                const AtlasRegion* region = attachment->getRegion();
                RegionAttachment& a = *attachment;
                // Width and height fall back to the region's original size, so they are in the
                // same unscaled units as written sizes and go through the same scaling below. With
                // scale 0.5, a region 64 wide and no "width" gives 32. A false result here drops
                // this attachment only.
                if (!number(item, "x", 0, a.x) || !number(item, "y", 0, a.y) ||
                    !number(item, "rotation", 0, a.rotation) || !number(item, "scaleX", 1, a.scaleX) ||
                    !number(item, "scaleY", 1, a.scaleY) ||
                    !number(item, "width", static_cast<float>(region->originalWidth), a.width) ||
                    !number(item, "height", static_cast<float>(region->originalHeight), a.height)) {
                    skip("an attachment with numbers out of range:", item->name);
                    continue;
                }
                a.x *= scale;
                a.y *= scale;
                a.width *= scale;
                a.height *= scale;
                if (!readColorMember(item, a.r, a.g, a.b, a.a))
                    skip("an unreadable colour of attachment", item->name);
                // Comes after position, size, scale and rotation have their final values.
                a.updateOffset();
                // Ownership passes to the skin; `a` and `region` are not used past this point.
                skin->addAttachment(slot, std::move(attachment));
            }
        }
        data.skins.push_back(std::move(skin));
    }
    // Looked up after the loop, so the default skin may stand anywhere in the list.
    data.defaultSkin = data.findSkin("default");
}

void Reader::readEvents(kp::Json* events, SkeletonData& data) {
    if (events == nullptr) return;
    for (kp::Json* item = events->child; item != nullptr; item = item->next) {
        // The first definition of a name wins; repeats and non-objects are passed over without a
        // log line.
        if (item->type != kp::Json_Object || data.findEvent(item->name) != nullptr) continue;
        EventData event;
        event.name = item->name;
        event.intValue = kp::Json_getInt(item, "int", 0);
        float value = 0;
        // A non-finite number leaves the event in place with the float it was constructed with.
        if (number(item, "float", 0, value)) event.floatValue = value;
        if (const char* text = kp::Json_getString(item, "string", nullptr)) event.stringValue = text;
        data.events.push_back(std::move(event));
    }
}

// ---------------------------------------------------------------- animations

bool Reader::readCurveKeys(kp::Json* keys, CurveTimeline& timeline, const char* a, const char* b,
                           float valueScale, float defaultValue) {
    if (kp::Json_getSize(keys) > kMaxKeys)
        return reject("a timeline with more than 100000 keys in", keys->name);
    // Collected here first because the document may list keys in any order.
    std::vector<CurveTimeline::Key> read;
    for (kp::Json* item = keys->child; item != nullptr; item = item->next) {
        if (item->type != kp::Json_Object) continue;
        CurveTimeline::Key key;
        if (!readTime(item, key.time)) return false;
        // The timeline's kind picks the format: colour keys carry one hex string, the others carry
        // numbers under `a` and `b`.
        if (timeline.getKind() == CurveTimeline::kColor) {
            key.values[0] = key.values[1] = key.values[2] = key.values[3] = 1;
            if (!readColor(kp::Json_getString(item, "color", nullptr), key.values))
                skip("a colour key that does not read (white) in", keys->name);
        } else {
            // A missing member takes the neutral value of its kind: 0 for angles and offsets, 1
            // for scales.
            if (!number(item, a, defaultValue, key.values[0])) return false;
            if (b != nullptr && !number(item, b, defaultValue, key.values[1])) return false;
            // Applied to defaults as well, which come through unchanged: translation defaults to
            // 0, and scale keys use a factor of 1. A translate x of 40 at scale 0.5 becomes 20.
            key.values[0] *= valueScale;
            key.values[1] *= valueScale;
        }
        // Accepts "stepped", "linear" or a list of exactly four numbers. With "linear", no curve
        // or an unreadable one, key.curve stays as constructed.
        kp::Json* curve = kp::Json_getItem(item, "curve");
        if (curve != nullptr && curve->type == kp::Json_String &&
            std::strcmp(curve->valueString, "stepped") == 0) {
            key.curve.type = stage::skeleton::Curve::kStepped;
        } else if (curve != nullptr && curve->type == kp::Json_Array && kp::Json_getSize(curve) == 4) {
            float c[4];
            for (int i = 0; i < 4; ++i) {
                c[i] = kp::Json_getItemAt(curve, i)->valueFloat;
                if (!std::isfinite(c[i])) return reject("a curve out of range in", keys->name);
            }
            key.curve.type = stage::skeleton::Curve::kBezier;
            // The x values run along time and are held to 0..1; the y values are free, so a value
            // may overshoot its end keys. [0.25, -0.2, 1.3, 1] becomes cx1 0.25, cy1 -0.2, cx2 1,
            // cy2 1.
            key.curve.cx1 = std::clamp(c[0], 0.0f, 1.0f);
            key.curve.cy1 = c[1];
            key.curve.cx2 = std::clamp(c[2], 0.0f, 1.0f);
            key.curve.cy2 = c[3];
        } else if (curve != nullptr &&
                   !(curve->type == kp::Json_String && std::strcmp(curve->valueString, "linear") == 0)) {
            skip("a curve that does not read (linear) in", keys->name);
        }
        read.push_back(key);
    }
    // Stable, so keys that share a time keep their document order. The timeline receives its keys
    // in ascending time.
    std::stable_sort(read.begin(), read.end(), [](const auto& x, const auto& y) { return x.time < y.time; });
    for (const auto& key : read) timeline.addKey(key);
    return true;
}

// False means the whole document is refused, not just this animation; an entry that is no object
// is passed over and gives true. Timelines stay local until the end, so `data` gains an animation
// only when all of it has been read.
bool Reader::readAnimation(kp::Json* animationItem, SkeletonData& data) {
    if (animationItem->type != kp::Json_Object) return true;
    const char* animationName = animationItem->name;
    std::vector<std::unique_ptr<Timeline>> timelines;
    float duration = 0;
    // Each timeline has to enter through here, or the animation's length would miss it. Timelines
    // reporting 1.2 and 2.0 seconds give a duration of 2.0.
    auto keep = [&](std::unique_ptr<Timeline> timeline) {
        duration = std::max(duration, timeline->getDuration());
        timelines.push_back(std::move(timeline));
    };

    if (kp::Json* bones = member(animationItem, "bones", kp::Json_Object)) {
        for (kp::Json* boneItem = bones->child; boneItem != nullptr; boneItem = boneItem->next) {
            const int bone = data.findBoneIndex(boneItem->name);
            if (bone < 0) {
                skip("timelines of an unknown bone", boneItem->name);
                continue;
            }
            struct Kind {
                const char* key;
                CurveTimeline::Kind kind;
                const char* a;
                const char* b;
                float valueScale;
                float defaultValue;
            };
            // One row for each bone timeline: the JSON key, its kind, the value members, the
            // factor and the default. Only translation is a distance, so only it takes the
            // reader's scale.
            const Kind kinds[] = {{"rotate", CurveTimeline::kRotate, "angle", nullptr, 1, 0},
                                  {"translate", CurveTimeline::kTranslate, "x", "y", scale, 0},
                                  {"scale", CurveTimeline::kScale, "x", "y", 1, 1}};
            for (const Kind& kind : kinds) {
                kp::Json* keys = member(boneItem, kind.key, kp::Json_Array);
                if (keys == nullptr) continue;
                auto timeline = std::make_unique<CurveTimeline>(kind.kind, bone);
                if (!readCurveKeys(keys, *timeline, kind.a, kind.b, kind.valueScale, kind.defaultValue))
                    return false;
                // A list without usable keys, such as an empty one, adds no timeline.
                if (timeline->getKeyCount() > 0) keep(std::move(timeline));
            }
        }
    }

    if (kp::Json* slots = member(animationItem, "slots", kp::Json_Object)) {
        for (kp::Json* slotItem = slots->child; slotItem != nullptr; slotItem = slotItem->next) {
            const int slot = data.findSlotIndex(slotItem->name);
            if (slot < 0) {
                skip("timelines of an unknown slot", slotItem->name);
                continue;
            }
            // Attachment keys carry a name and no curve, so they are read here instead of through
            // readCurveKeys, with the same limit, time check and stable sort.
            if (kp::Json* keys = member(slotItem, "attachment", kp::Json_Array)) {
                if (kp::Json_getSize(keys) > kMaxKeys)
                    return reject("more than 100000 keys in", slotItem->name);
                struct Key {
                    float time;
                    std::string name;
                };
                std::vector<Key> read;
                for (kp::Json* item = keys->child; item != nullptr; item = item->next) {
                    if (item->type != kp::Json_Object) continue;
                    Key key;
                    if (!readTime(item, key.time)) return false;
                    // A key without a name is kept, not skipped, and still takes its place in
                    // time.
                    const char* name = kp::Json_getString(item, "name", nullptr);
                    key.name = name != nullptr ? name : "";
                    read.push_back(std::move(key));
                }
                std::stable_sort(read.begin(), read.end(),
                                 [](const Key& x, const Key& y) { return x.time < y.time; });
                auto timeline = std::make_unique<AttachmentTimeline>(slot);
                // The names are moved out, which leaves the number of elements in `read`
                // unchanged, so the emptiness test below still works.
                for (Key& key : read) timeline->addKey(key.time, std::move(key.name));
                if (!read.empty()) keep(std::move(timeline));
            }
            if (kp::Json* keys = member(slotItem, "color", kp::Json_Array)) {
                auto timeline = std::make_unique<CurveTimeline>(CurveTimeline::kColor, slot);
                // The two nulls and the two numbers go unused for a colour timeline.
                if (!readCurveKeys(keys, *timeline, nullptr, nullptr, 1, 1)) return false;
                if (timeline->getKeyCount() > 0) keep(std::move(timeline));
            }
        }
    }

    // Event keys of the animation share one timeline and are not tied to a bone or slot.
    if (kp::Json* events = member(animationItem, "events", kp::Json_Array)) {
        if (kp::Json_getSize(events) > kMaxKeys) return reject("more than 100000 events in", animationName);
        std::vector<Event> read;
        for (kp::Json* item = events->child; item != nullptr; item = item->next) {
            if (item->type != kp::Json_Object) continue;
            const char* name = kp::Json_getString(item, "name", nullptr);
            const EventData* eventData = name != nullptr ? data.findEvent(name) : nullptr;
            if (eventData == nullptr) {
                skip("a key of an unknown event", name);
                continue;
            }
            Event event;
            // The key keeps a pointer to the definition inside `data`, so the event list must not
            // change once animations are being read.
            event.data = eventData;
            if (!readTime(item, event.time)) return false;
            // What the key leaves out comes from the event's definition: with a defined int of 3,
            // a key without "int" carries 3, and one with "int" 7 carries 7.
            event.intValue = kp::Json_getInt(item, "int", eventData->intValue);
            // Unlike in readEvents, a non-finite float here rejects the document.
            if (!number(item, "float", eventData->floatValue, event.floatValue)) return false;
            const char* text = kp::Json_getString(item, "string", nullptr);
            event.stringValue = text != nullptr ? text : eventData->stringValue;
            read.push_back(std::move(event));
        }
        // Events at the same time keep the order in which they were written.
        std::stable_sort(read.begin(), read.end(),
                         [](const Event& x, const Event& y) { return x.time < y.time; });
        auto timeline = std::make_unique<EventTimeline>();
        for (Event& event : read) timeline->addEvent(std::move(event));
        if (!read.empty()) keep(std::move(timeline));
    }

    // The first animation of a name is kept; the timelines just read for this one are freed on
    // return.
    if (data.findAnimation(animationName) != nullptr) {
        skip("a second animation named", animationName);
        return true;
    }
    // Made last because the constructor takes the duration, which is known only after every
    // timeline has been through `keep`.
    auto animation = std::make_unique<Animation>(animationName, duration);
    for (auto& timeline : timelines) animation->addTimeline(std::move(timeline));
    data.animations.push_back(std::move(animation));
    return true;
}

}  // namespace

// The path doubles as the source name in log lines.
std::unique_ptr<SkeletonData> RVSkeletonJson::readSkeletonDataFile(const std::string& path) const {
    int length = 0;
    char* text = kp::_Util_readFile(path.c_str(), &length);
    if (text == nullptr) {
        stage::log(stage::kLogWarn, kTag, "%s: cannot read the skeleton file", path.c_str());
        return nullptr;
    }
    std::unique_ptr<SkeletonData> data = readSkeletonData(text, path);
    // Freed on success and on rejection alike. By now the JSON tree built from the text has
    // already been disposed of.
    kp::_free(text);
    return data;
}

std::unique_ptr<SkeletonData> RVSkeletonJson::readSkeletonData(const char* text,
                                                               const std::string& sourceName) const {
    kp::Json* root = kp::Json_create(text);
    // The root has to be an object; a list or a bare value at the top is refused here, before a
    // reader is made.
    if (root == nullptr || root->type != kp::Json_Object) {
        stage::log(stage::kLogWarn, kTag, "%s: not a JSON object; the skeleton is not read",
                   sourceName.c_str());
        kp::Json_dispose(root);
        return nullptr;
    }
    Reader reader(sourceName, atlas, scale);
    std::unique_ptr<SkeletonData> data = reader.read(root);
    // Runs for a rejected document too, as read returns null instead of leaving early. Whatever
    // the skeleton data keeps from the tree has to be a copy.
    kp::Json_dispose(root);
    return data;
}
