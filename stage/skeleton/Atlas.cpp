/*
 * Turns atlas text into pages and regions in one pass over the lines, then a second pass over the
 * finished regions. A blank line makes the next line a page name; after that, a line without a
 * colon opens a region, and a line with one sets an attribute of the open region, or of the page
 * while no region is open. The second pass fills in defaults and drops regions that do not fit
 * their page. Texture coordinates are derived from the page size, first from the text and again
 * when a texture is bound and brings its own size.
 */
#include "stage/skeleton/Atlas.h"

#include <cstdlib>

#include "stage/base/Log.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/services/FileUtils.h"

namespace stage::skeleton {

namespace {

constexpr const char* kTag = "Atlas";
// Beyond these the text is not an atlas anyone made; reading stops there.
constexpr size_t kMaxPages = 256;
constexpr size_t kMaxRegions = 65536;
// Bounds coordinates and sizes alike, so the sum of two of them, at most 131072, cannot overflow
// an int.
constexpr long kMaxPixels = 65536;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// Reads up to `count` comma-separated integers in [-kMaxPixels, kMaxPixels]; answers how many.
int readInts(std::string_view value, int* out, int count) {
    // Stops at the first item that is empty, malformed or out of range, so "4,x,9" answers 1.
    // Items past `count` are not looked at: "1,2,3" read as a pair gives 1 and 2.
    int read = 0;
    while (read < count) {
        size_t comma = value.find(',');
        // strtod needs a terminated string, which a view into the middle of the text is not.
        std::string item(trim(value.substr(0, comma)));
        if (item.empty()) return read;
        // Whole numbers, also written as "12.0" by some tools; the fraction of a pixel is dropped.
        char* end = nullptr;
        const double n = std::strtod(item.c_str(), &end);
        // The range test is written as a negated "inside" so that NaN fails it too, and it comes
        // before the cast because converting an out-of-range double to int is undefined.
        if (end == item.c_str() || *end != '\0' || !(n >= -kMaxPixels && n <= kMaxPixels)) return read;
        out[read++] = static_cast<int>(n);
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
    return read;
}

// Leaves a and b untouched unless both numbers read.
bool readPair(std::string_view value, int& a, int& b) {
    int v[2];
    if (readInts(value, v, 2) != 2) return false;
    a = v[0];
    b = v[1];
    return true;
}

}  // namespace

// The signature matches TextureLoader, so this function can be passed as the loader itself.
Texture2D* Atlas::loadFromTextureCache(const std::string& path) {
    return TextureCache::getInstance()->addImage(path);
}

std::unique_ptr<Atlas> Atlas::createFromFile(const std::string& path, const TextureLoader& loader) {
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    // An empty file and one that cannot be read end the same way, as null.
    if (text.empty()) {
        log(kLogWarn, kTag, "%s: cannot read the atlas file", path.c_str());
        return nullptr;
    }
    // The slash stays in the directory because page paths are made by plain joining:
    // "ui/hero.atlas" gives "ui/", and a page "hero.png" becomes "ui/hero.png". Without a slash
    // the directory is empty.
    const size_t slash = path.rfind('/');
    return createFromText(text, slash == std::string::npos ? "" : path.substr(0, slash + 1), loader, path);
}

std::unique_ptr<Atlas> Atlas::createFromText(std::string_view text, const std::string& directory,
                                             const TextureLoader& loader, const std::string& sourceName) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Atlas> atlas(new Atlas());
    const char* source = sourceName.c_str();
    // True from the start, so the first non-blank line becomes a page. Later branches rely on
    // this: by the time a region or an attribute is read, pages_ has at least one entry.
    bool expectPage = true;
    bool regionOpen = false;   // the last region is still being read
    bool regionValid = false;  // ... and is still usable
    int lineNumber = 0;

    // A region read up to its next name line is checked against its page, then kept or dropped.
    auto finishRegion = [&]() {
        // Only the last region can be invalid, since this runs before another one is added.
        // Calling it again with nothing open does nothing.
        if (regionOpen && !regionValid) atlas->regions_.pop_back();
        regionOpen = false;
    };
    auto dropRegion = [&](const char* why) {
        // One log line per region: later faults in a region already given up stay silent. The
        // entry itself remains in regions_ until finishRegion pops it.
        if (!regionValid) return;
        log(kLogWarn, kTag, "%s:%d: region %s %s; skipped", source, lineNumber,
            atlas->regions_.back().name.c_str(), why);
        regionValid = false;
    };

    size_t start = 0;
    // The test is <= so that text ending in a newline yields one last empty line, which the break
    // below catches. Without a final newline, start moves to size + 1 and the loop ends by itself.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        if (end == text.size() && line.empty()) break;

        if (line.empty()) {
            expectPage = true;
            continue;
        }
        if (expectPage) {
            // Closing the previous page's last region also makes the attribute lines that follow
            // go to the new page.
            finishRegion();
            if (atlas->pages_.size() >= kMaxPages) {
                log(kLogWarn, kTag, "%s: more than %zu pages; the rest is ignored", source, kMaxPages);
                break;
            }
            AtlasPage page;
            page.name = std::string(line);
            page.path = directory + page.name;
            atlas->pages_.push_back(std::move(page));
            expectPage = false;
            continue;
        }

        const size_t colon = line.find(':');
        // The colon alone separates names from attributes, so a region name cannot contain one. A
        // page name can, because it is taken before this test.
        if (colon == std::string_view::npos) {
            // a region name
            finishRegion();
            if (atlas->regions_.size() >= kMaxRegions) {
                log(kLogWarn, kTag, "%s: more than %zu regions; the rest is ignored", source, kMaxRegions);
                break;
            }
            AtlasRegion region;
            region.name = std::string(line);
            region.page = static_cast<int>(atlas->pages_.size()) - 1;
            // The marker is resolved after the loop, when the size is final whatever the order of
            // the lines.
            region.originalWidth = -1;  // "orig" defaults to "size" when it never comes
            atlas->regions_.push_back(std::move(region));
            regionOpen = regionValid = true;
            continue;
        }

        const std::string_view key = trim(line.substr(0, colon));
        const std::string_view value = trim(line.substr(colon + 1));
        if (!regionOpen) {
            // a page attribute
            AtlasPage& page = atlas->pages_.back();
            if (key == "size") {
                if (!readPair(value, page.width, page.height) || page.width <= 0 || page.height <= 0) {
                    log(kLogWarn, kTag, "%s:%d: page %s has an unreadable size; the texture's is used",
                        source, lineNumber, page.name.c_str());
                    // Zero means unknown: the page-bounds check is skipped and the texture
                    // coordinates wait for bindTextures.
                    page.width = page.height = 0;
                }
            } else if (key == "format") {
                page.format = std::string(value);
            } else if (key == "filter") {
                // Both spellings are needed because trimming does not touch the space after the
                // comma.
                page.linearFilter = value != "Nearest,Nearest" && value != "Nearest, Nearest";
            } else if (key == "repeat") {
                page.repeat = value != "none";
            }
            // Other page lines ("pma:", "scale:") change nothing here.
            continue;
        }

        if (!regionValid) continue;  // the rest of a dropped region
        AtlasRegion& region = atlas->regions_.back();
        int v[4];
        if (key == "rotate") {
            if (value == "true" || value == "90") {
                region.rotate = true;
            } else if (value == "false" || value == "0") {
                region.rotate = false;
            } else {
                dropRegion("has a rotation other than 0 or 90");
            }
        } else if (key == "xy") {
            if (!readPair(value, region.x, region.y)) dropRegion("has an unreadable xy");
        } else if (key == "size") {
            if (!readPair(value, region.width, region.height)) dropRegion("has an unreadable size");
        } else if (key == "bounds") {
            if (readInts(value, v, 4) != 4) {
                dropRegion("has unreadable bounds");
            } else {
                // One line in place of "xy" and "size": "bounds: 2,4,30,10" equals xy 2,4 with
                // size 30,10.
                region.x = v[0];
                region.y = v[1];
                region.width = v[2];
                region.height = v[3];
            }
        } else if (key == "orig") {
            if (!readPair(value, region.originalWidth, region.originalHeight))
                dropRegion("has an unreadable orig");
        } else if (key == "offset") {
            if (!readPair(value, region.offsetX, region.offsetY)) dropRegion("has an unreadable offset");
        } else if (key == "offsets") {
            if (readInts(value, v, 4) != 4) {
                dropRegion("has unreadable offsets");
            } else {
                // Likewise stands for "offset" followed by "orig".
                region.offsetX = v[0];
                region.offsetY = v[1];
                region.originalWidth = v[2];
                region.originalHeight = v[3];
            }
        } else if (key == "index") {
            // An unreadable index keeps the default -1 without a log line and does not cost the
            // region.
            if (readInts(value, v, 1) == 1) region.index = v[0];
        } else if (key == "split") {
            // The numbers are written straight into the array, so a failed read may leave some of
            // them changed; hasSplits tells whether they count. Pads work the same way.
            region.hasSplits = readInts(value, region.splits, 4) == 4;
            if (!region.hasSplits)
                log(kLogWarn, kTag, "%s:%d: unreadable split; ignored", source, lineNumber);
        } else if (key == "pad") {
            region.hasPads = readInts(value, region.pads, 4) == 4;
            if (!region.hasPads) log(kLogWarn, kTag, "%s:%d: unreadable pad; ignored", source, lineNumber);
        }
    }
    finishRegion();

    // Defaults and the checks that need the whole region.
    std::vector<AtlasRegion> kept;
    kept.reserve(atlas->regions_.size());
    for (AtlasRegion& region : atlas->regions_) {
        if (region.originalWidth < 0) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
        // Also catches a region whose size never came, since width and height start at 0.
        if (region.width <= 0 || region.height <= 0 || region.x < 0 || region.y < 0) {
            log(kLogWarn, kTag, "%s: region %s has no area in its page; skipped", source,
                region.name.c_str());
            continue;
        }
        const AtlasPage& page = atlas->pages_[static_cast<size_t>(region.page)];
        // The size is that of the upright picture, so a rotated region swaps its sides on the
        // page: 30 x 10 takes up 10 x 30 pixels there.
        const int storedWidth = region.rotate ? region.height : region.width;
        const int storedHeight = region.rotate ? region.width : region.height;
        if (page.width > 0 &&
            (region.x + storedWidth > page.width || region.y + storedHeight > page.height)) {
            log(kLogWarn, kTag, "%s: region %s lies outside its page %s; skipped", source,
                region.name.c_str(), page.name.c_str());
            continue;
        }
        // Text order is kept, and the page indices stay right because pages are not removed.
        kept.push_back(std::move(region));
    }
    // From here on regions_ is not resized, so pointers handed out by findRegion hold for as long
    // as the atlas lives.
    atlas->regions_ = std::move(kept);
    if (atlas->regions_.empty()) {
        log(kLogWarn, kTag, "%s: no region could be read; not an atlas", source);
        FileUtils::getInstance()->reportAssetFault(source, "is not an atlas");
        return nullptr;
    }
    // Pages with a size in the text get their coordinates now, so they are usable before a texture
    // is bound.
    for (size_t i = 0; i < atlas->pages_.size(); ++i) atlas->updateTexCoords(static_cast<int>(i));
    // The result is ignored on purpose: a missing picture leaves its page unbound but does not
    // reject the atlas.
    if (loader) atlas->bindTextures(loader);
    return atlas;
}

Atlas::~Atlas() {
    for (AtlasPage& page : pages_) {
        // Balances the retain in bindTextures; pages that were never bound hold nothing.
        if (page.texture != nullptr) page.texture->release();
    }
}

bool Atlas::bindTextures(const TextureLoader& loader) {
    bool all = true;
    for (size_t i = 0; i < pages_.size(); ++i) {
        AtlasPage& page = pages_[i];
        // Bound pages are passed over, so a repeated call only retries the missing ones and does
        // not retain a texture twice.
        if (page.texture != nullptr) continue;
        Texture2D* texture = loader ? loader(page.path) : nullptr;
        if (texture == nullptr) {
            log(kLogWarn, kTag, "%s: no texture for the atlas page; its regions draw nothing",
                page.path.c_str());
            all = false;
            continue;
        }
        texture->retain();
        page.texture = texture;
        page.width = texture->getPixelsWide();
        page.height = texture->getPixelsHigh();
        // The divisor may have changed with the page size, so this page's coordinates are computed
        // again.
        updateTexCoords(static_cast<int>(i));
    }
    return all;
}

bool Atlas::areTexturesBound() const {
    for (const AtlasPage& page : pages_) {
        if (page.texture == nullptr) return false;
    }
    return true;
}

void Atlas::updateTexCoords(int pageIndex) {
    const AtlasPage& page = pages_[static_cast<size_t>(pageIndex)];
    // Guards the divisions below; the regions keep zero coordinates until the size is known.
    if (page.width <= 0 || page.height <= 0) return;
    const float w = static_cast<float>(page.width);
    const float h = static_cast<float>(page.height);
    for (AtlasRegion& region : regions_) {
        if (region.page != pageIndex) continue;
        const int storedWidth = region.rotate ? region.height : region.width;
        const int storedHeight = region.rotate ? region.width : region.height;
        // On a 256 x 128 page, a 30 x 10 region at (64, 32) gets u = 0.25, v = 0.25, u2 = 94/256
        // and v2 = 42/128. Rotated, it ends at 74/256 and 62/128 instead.
        region.u = static_cast<float>(region.x) / w;
        region.v = static_cast<float>(region.y) / h;
        region.u2 = static_cast<float>(region.x + storedWidth) / w;
        region.v2 = static_cast<float>(region.y + storedHeight) / h;
    }
}

// A linear search for the exact name; where names repeat, the first in the text wins.
const AtlasRegion* Atlas::findRegion(std::string_view name) const {
    for (const AtlasRegion& region : regions_) {
        if (region.name == name) return &region;
    }
    return nullptr;
}

Texture2D* Atlas::getPageTexture(int page) const {
    // A null answer means either a bad index or a page not bound yet.
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
    return pages_[static_cast<size_t>(page)].texture;
}

}  // namespace stage::skeleton
