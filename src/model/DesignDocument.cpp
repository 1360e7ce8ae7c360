/*
 * Turns a design document into JSON text and back, and makes and checks the names it refers to.
 * Writing walks from document to hand to nail, chaining everything onto one JsonWriter. Reading
 * takes the same path through a Reader, whose first failure sticks while later reads carry on with
 * default values; fromJson looks at that error at the end and turns down the whole document. The
 * version is checked before the other members, and the picture list is filled before the hands,
 * because picture names are looked up in it.
 */
#include "model/DesignDocument.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "framework/loading/Json.h"
#include "framework/loading/JsonWriter.h"
#include "stage/services/FileUtils.h"

namespace {

// ---------------------------------------------------------------- writing

void writeSprite(kp::JsonWriter& w, const DesignSprite& s) {
    w.beginObject().key("file").value(s.file).key("visible").value(s.visible);
    // Written only when false, to keep the usual sprite short; Reader::sprite takes a missing
    // "loaded" as true, so the two defaults have to stay the same.
    if (!s.loaded) w.key("loaded").value(false);
    w.endObject();
}

// Adds one nail as an object. Reader::nail asks for the members written here by name, so a member
// renamed or dropped on one side makes saved designs unreadable.
void writeNail(kp::JsonWriter& w, const DesignNail& nail) {
    w.beginObject().key("visible").value(nail.visible);
    w.key("sprites").beginObject();
    for (const auto& [category, sprite] : nail.sprites) {
        w.key(category);
        writeSprite(w, sprite);
    }
    w.endObject();
    w.key("clips").beginObject();
    for (const auto& [category, clip] : nail.clips) {
        w.key(category).beginObject();
        w.key("picture").value(clip.picture).key("visible").value(clip.visible);
        // Points go out as two-number arrays, x first; Reader::pair accepts exactly two items in
        // that order.
        w.key("anchor").beginArray().value(clip.anchorX).value(clip.anchorY).endArray();
        w.key("position").beginArray().value(clip.x).value(clip.y).endArray();
        w.key("flipY").value(clip.flipY).endObject();
    }
    w.endObject();
    w.key("painting").value(nail.painting).key("composed").value(nail.composed);
    w.key("stickers").beginArray();
    for (const DesignSticker& s : nail.stickers) {
        w.beginObject().key("file").value(s.file);
        w.key("position").beginArray().value(s.x).value(s.y).endArray();
        w.key("rotation").value(s.rotation);
        w.key("scale").beginArray().value(s.scaleX).value(s.scaleY).endArray();
        w.endObject();
    }
    w.endArray();
    w.key("dotPicture");
    // Null says that new dots have no picture yet, which is different from a missing member: the
    // reader refuses a nail without "dotPicture".
    if (nail.hasDotPicture)
        w.value(nail.dotPicture);
    else
        w.nullValue();
    w.key("dots").beginArray();
    for (const DesignDot& d : nail.dots) {
        w.beginObject().key("file").value(d.file);
        w.key("position").beginArray().value(d.x).value(d.y).endArray();
        w.key("area").beginArray().value(d.areaX).value(d.areaY).endArray();
        w.endObject();
    }
    w.endArray().endObject();
}

void writeHand(kp::JsonWriter& w, const DesignHand& hand) {
    w.beginObject().key("page").value(hand.page).key("finger").value(hand.finger);
    w.key("ownDesign").value(hand.ownDesign).key("theme").value(hand.theme);
    w.key("category").value(hand.category);
    w.key("categoryFiles").beginObject();
    for (const auto& [category, file] : hand.categoryFiles) w.key(category).value(file);
    w.endObject();
    w.key("layoutSprites").beginObject();
    for (const auto& [category, sprites] : hand.layoutSprites) {
        w.key(category).beginArray();
        for (const DesignSprite& s : sprites) writeSprite(w, s);
        w.endArray();
    }
    w.endObject();
    // The fixed array yields the five nails the reader insists on, thumb position 1 at index 0; a
    // nail that was never captured is written with its default values.
    w.key("nails").beginArray();
    for (const DesignNail& nail : hand.nails) writeNail(w, nail);
    w.endArray().endObject();
}

// ---------------------------------------------------------------- reading

struct JsonFree {
    // Lets unique_ptr free the whole parsed tree on each return path of fromJson; unique_ptr does
    // not call it for a null root.
    void operator()(kp::Json* json) const { kp::Json_dispose(json); }
};

/// Reads members with type checks; the first problem is kept as the error.
class Reader {
public:
    // Keeps a reference, not a copy: fromJson fills the document's picture list after making the
    // reader, and picture() must see those additions.
    explicit Reader(const DesignDocument& d) : doc(d) {}
    std::string error;

    // Later failures are dropped because they often follow from the first, such as number()
    // complaining about an item that member() already refused.
    bool fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    // Finds a required member and checks its type, giving null after noting the failure. A null
    // object counts as a missing member, so callers can pass on a failed lookup without testing
    // it.
    kp::Json* member(kp::Json* object, const char* name, int type) {
        kp::Json* item = object ? kp::Json_getItem(object, name) : nullptr;
        if (!item) {
            fail(std::string("\"") + name + "\" is missing");
            return nullptr;
        }
        // The parser has separate types for true and false; asking for Json_True therefore accepts
        // both, and flag() then tells them apart.
        bool ok = item->type == type || (type == kp::Json_True && item->type == kp::Json_False);
        if (!ok) {
            fail(std::string("\"") + name + "\" has the wrong type");
            return nullptr;
        }
        return item;
    }
    std::string text(kp::Json* object, const char* name) {
        kp::Json* item = member(object, name, kp::Json_String);
        return item ? item->valueString : "";
    }
    bool flag(kp::Json* object, const char* name) {
        kp::Json* item = member(object, name, kp::Json_True);
        return item && item->type == kp::Json_True;
    }
    int integer(kp::Json* object, const char* name, int low, int high) {
        kp::Json* item = member(object, name, kp::Json_Number);
        // Falling back to the lower bound keeps the result in range even after a failure, so a
        // finger never comes out as 0.
        if (!item) return low;
        if (item->valueInt < low || item->valueInt > high) {
            fail(std::string("\"") + name + "\" is out of range");
            return low;
        }
        return item->valueInt;
    }
    float number(kp::Json* item) {
        if (!item || item->type != kp::Json_Number) {
            fail("a number is missing");
            return 0;
        }
        return item->valueFloat;
    }
    // Leaves both values as they were when the member is missing or is not two items long, so the
    // struct's defaults survive.
    void pair(kp::Json* object, const char* name, float& a, float& b) {
        kp::Json* item = member(object, name, kp::Json_Array);
        if (!item) return;
        if (kp::Json_getSize(item) != 2) {
            fail(std::string("\"") + name + "\" is not a pair");
            return;
        }
        a = number(kp::Json_getItemAt(item, 0));
        b = number(kp::Json_getItemAt(item, 1));
    }
    std::string packPath(kp::Json* object, const char* name, bool allowEmpty) {
        std::string path = text(object, name);
        // isPackPath refuses an empty path, so emptiness has to be allowed here first: a sprite
        // may show no file, while a sticker or dot must have one.
        if ((path.empty() && allowEmpty) || DesignDocument::isPackPath(path)) return path;
        fail("\"" + path + "\" is not a path in the pack");
        return "";
    }
    // An empty name is accepted and means a blank picture. Otherwise the name must have the
    // content form and be in the document's picture list, which ties it to a known size.
    std::string picture(kp::Json* object, const char* name) {
        std::string file = text(object, name);
        if (file.empty()) return file;
        if (!DesignDocument::isContentName(file)) {
            fail("\"" + file + "\" is not a picture of the design");
            return "";
        }
        if (!doc.pictures.count(file)) fail("\"" + file + "\" is not listed among the pictures");
        return file;
    }
    DesignSprite sprite(kp::Json* object) {
        DesignSprite s;
        s.file = packPath(object, "file", true);
        s.visible = flag(object, "visible");
        // The one optional member of a sprite, matching writeSprite, which leaves it out when
        // true.
        s.loaded = kp::Json_getBool(object, "loaded", true);
        return s;
    }
    void nail(kp::Json* object, DesignNail& n) {
        n.visible = flag(object, "visible");
        if (kp::Json* sprites = member(object, "sprites", kp::Json_Object)) {
            // Objects keep their members as a linked list, and the member's name is the category.
            // Should a category appear twice, the later entry overwrites the earlier one.
            for (kp::Json* s = sprites->child; s; s = s->next) n.sprites[s->name] = sprite(s);
        }
        if (kp::Json* clips = member(object, "clips", kp::Json_Object)) {
            for (kp::Json* c = clips->child; c; c = c->next) {
                DesignClip clip;
                clip.picture = picture(c, "picture");
                // picture() lets an empty name pass because a painting may be blank; a wrap is
                // nothing but its picture, so here that is an error.
                if (clip.picture.empty()) fail("a nail wrap has no picture");
                clip.visible = flag(c, "visible");
                pair(c, "anchor", clip.anchorX, clip.anchorY);
                pair(c, "position", clip.x, clip.y);
                clip.flipY = flag(c, "flipY");
                n.clips[c->name] = clip;
            }
        }
        n.painting = picture(object, "painting");
        n.composed = picture(object, "composed");
        if (kp::Json* stickers = member(object, "stickers", kp::Json_Array)) {
            for (kp::Json* s = stickers->child; s; s = s->next) {
                DesignSticker sticker;
                sticker.file = packPath(s, "file", false);
                pair(s, "position", sticker.x, sticker.y);
                // member() reports a missing or wrongly typed rotation by name; number() then gets
                // null, adds a failure that is ignored, and yields 0.
                sticker.rotation = number(member(s, "rotation", kp::Json_Number));
                pair(s, "scale", sticker.scaleX, sticker.scaleY);
                n.stickers.push_back(sticker);
            }
        }
        // Looked up directly because two types are valid here, while member() checks for one and
        // would report null as a wrong type.
        kp::Json* dotPicture = kp::Json_getItem(object, "dotPicture");
        if (dotPicture && dotPicture->type == kp::Json_String) {
            n.hasDotPicture = true;
            n.dotPicture = packPath(object, "dotPicture", false);
        } else if (!dotPicture || dotPicture->type != kp::Json_NULL) {
            fail("\"dotPicture\" is neither a path nor null");
        }
        if (kp::Json* dots = member(object, "dots", kp::Json_Array)) {
            for (kp::Json* d = dots->child; d; d = d->next) {
                DesignDot dot;
                dot.file = packPath(d, "file", false);
                pair(d, "position", dot.x, dot.y);
                pair(d, "area", dot.areaX, dot.areaY);
                n.dots.push_back(dot);
            }
        }
    }
    void hand(kp::Json* object, DesignHand& h) {
        // The bounds are what restoring relies on: the finger is passed on as a nail position from
        // 1 to 5, and the page has two possible values.
        h.page = integer(object, "page", 1, 2);
        h.finger = integer(object, "finger", 1, 5);
        h.ownDesign = flag(object, "ownDesign");
        h.theme = text(object, "theme");
        h.category = text(object, "category");
        if (kp::Json* files = member(object, "categoryFiles", kp::Json_Object)) {
            for (kp::Json* f = files->child; f; f = f->next) {
                // The type is tested first, so valueString is only used on a string. The loop goes
                // on after a failure, but the recorded error still refuses the document.
                if (f->type != kp::Json_String || !DesignDocument::isPackPath(f->valueString)) {
                    fail(std::string("the item of \"") + f->name + "\" is not a path in the pack");
                    continue;
                }
                h.categoryFiles[f->name] = f->valueString;
            }
        }
        if (kp::Json* layouts = member(object, "layoutSprites", kp::Json_Object)) {
            for (kp::Json* c = layouts->child; c; c = c->next) {
                if (c->type != kp::Json_Array) {
                    fail(std::string("the sprites of \"") + c->name + "\" are not a list");
                    continue;
                }
                // The entry is made even for an empty list, so a category with no sprites reads
                // back the same as it was written.
                std::vector<DesignSprite>& list = h.layoutSprites[c->name];
                for (kp::Json* s = c->child; s; s = s->next) list.push_back(sprite(s));
            }
        }
        kp::Json* nails = member(object, "nails", kp::Json_Array);
        if (nails && kp::Json_getSize(nails) != 5) fail("a hand does not have five nails");
        // Nails are read only when nothing has failed so far, which also guarantees that items 0
        // to 4 exist.
        if (!nails || !error.empty()) return;
        for (int i = 0; i < 5; ++i) nail(kp::Json_getItemAt(nails, i), h.nails[static_cast<size_t>(i)]);
    }

private:
    const DesignDocument& doc;
};

// FNV-1a: each byte is mixed in by xor before the multiplication, and overflow wraps as unsigned
// arithmetic does. The running hash is passed in and returned, so several buffers can be hashed as
// one sequence.
uint64_t fnv1a(uint64_t hash, const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

// Maps are walked in key order, so the members of an object come out sorted by name and not in the
// order they were added.
std::string DesignDocument::toJson() const {
    kp::JsonWriter w;
    w.beginObject().key("version").value(version).key("theme").value(theme);
    w.key("background").value(background).key("skin").value(skin).key("currentHand").value(currentHand);
    // Milliseconds do not fit the reader's int; they are kept as text.
    w.key("savedAt").value(std::to_string(savedAt)).key("thumbnail").value(thumbnail);
    w.key("pictures").beginObject();
    for (const auto& [name, size] : pictures) {
        w.key(name).beginArray().value(size.width).value(size.height).endArray();
    }
    w.endObject();
    w.key("hands").beginArray();
    // Position stands for the hand's tag: item 0 is tag 1, item 1 is tag 2. The reader assigns
    // them by the same index.
    for (const DesignHand& hand : hands) writeHand(w, hand);
    w.endArray().endObject();
    return w.text();
}

bool DesignDocument::fromJson(const std::string& text, DesignDocument& out, std::string& error) {
    // Starts from a fresh document, so nothing from an earlier use of out survives where a member
    // is optional or reading stops early.
    out = DesignDocument();
    std::unique_ptr<kp::Json, JsonFree> root(kp::Json_create(text.c_str()));
    if (!root || root->type != kp::Json_Object) {
        error = "the document is not a JSON object";
        return false;
    }
    kp::Json* version = kp::Json_getItem(root.get(), "version");
    if (!version || version->type != kp::Json_Number || version->valueInt < 1) {
        error = "the document has no version";
        return false;
    }
    // Tested before the other members, so that a design from a later version gets this message and
    // not a complaint about some member whose form has changed.
    if (version->valueInt > kVersion) {
        error = "the design was saved by a newer version of the game (document version " +
                std::to_string(version->valueInt) + ", this game reads up to " + std::to_string(kVersion) +
                ")";
        return false;
    }
    out.version = version->valueInt;
    Reader r(out);
    // The picture list first: the members below are checked against it.
    if (kp::Json* pictures = r.member(root.get(), "pictures", kp::Json_Object)) {
        for (kp::Json* p = pictures->child; p; p = p->next) {
            if (!isContentName(p->name)) {
                r.fail(std::string("\"") + p->name + "\" is not a picture of the design");
                break;
            }
            float width = 0, height = 0;
            // pair() looks the entry up again by name, which brings the type check with it. If it
            // fails, the sizes stay 0 and the test below stops the loop.
            r.pair(pictures, p->name, width, height);
            // Each side must be from 1 to 8192. Fractions are cut off afterwards, so 640.5 is kept
            // as 640, while 0.5 is already refused here.
            if (width < 1 || height < 1 || width > 8192 || height > 8192) {
                r.fail(std::string("\"") + p->name + "\" has no sensible size");
                break;
            }
            out.pictures[p->name] = DesignPictureSize{static_cast<int>(width), static_cast<int>(height)};
        }
    }
    out.theme = r.text(root.get(), "theme");
    // Optional, unlike its neighbours: a document without it keeps the empty string, but one that
    // has it must hold a text that is empty or a pack path.
    if (kp::Json_getItem(root.get(), "background"))
        out.background = r.packPath(root.get(), "background", true);
    out.skin = r.integer(root.get(), "skin", 0, 1000);
    out.currentHand = r.integer(root.get(), "currentHand", 1, 2);
    std::string savedAt = r.text(root.get(), "savedAt");
    // Text that is not a number gives 0 without an error; an unreadable time does not cost the
    // child the design.
    out.savedAt = std::strtoll(savedAt.c_str(), nullptr, 10);
    out.thumbnail = r.picture(root.get(), "thumbnail");
    kp::Json* hands = r.member(root.get(), "hands", kp::Json_Array);
    if (hands && kp::Json_getSize(hands) != 2) r.fail("the design does not have two hands");
    // An earlier failure skips the hands, as the result would be refused anyway; otherwise the
    // count just checked makes items 0 and 1 valid.
    if (hands && r.error.empty()) {
        for (int i = 0; i < 2; ++i) r.hand(kp::Json_getItemAt(hands, i), out.hands[static_cast<size_t>(i)]);
    }
    if (!r.error.empty()) {
        error = r.error;
        return false;
    }
    return true;
}

std::string DesignDocument::contentName(int width, int height, const unsigned char* rgba, size_t length) {
    uint64_t hash = 0xcbf29ce484222325ull;
    const int size[2] = {width, height};
    // The size goes in before the pixels, so a 2x8 and a 4x4 picture with identical bytes are
    // hashed from different input.
    hash = fnv1a(hash, reinterpret_cast<const unsigned char*>(size), sizeof size);
    hash = fnv1a(hash, rgba, length);
    char name[32];
    // Zero padding keeps the length fixed: a hash of 0xab becomes "00000000000000ab.png", the 20
    // characters isContentName requires, and with the terminator it fits the buffer.
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(hash));
    return name;
}

bool DesignDocument::isContentName(const std::string& name) {
    if (name.size() != 20 || name.compare(16, 4, ".png") != 0) return false;
    for (size_t i = 0; i < 16; ++i) {
        char c = name[i];
        // Only lowercase digits count, as contentName prints them; accepting uppercase would give
        // one hash two spellings.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

bool DesignDocument::isPackPath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::string normalized;
    // The path must already be in normal form. One that normalizing would change is refused, not
    // corrected, so a file has one spelling in the document.
    return stage::FileUtils::normalizeRelativePath(path, normalized) && normalized == path;
}
