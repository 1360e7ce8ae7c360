// DesignDocument: everything needed to rebuild a pair of designed hands, as
// plain values: the scene's theme, skin and current hand, and for each hand
// its page and nail, the chosen items (the file each operating sprite shows,
// and whether it shows), and for each nail the sprites of the shared-layer
// categories, the clipped nail wraps, the stickers, the dots and the
// painting. Pictures (paintings, wraps, the thumbnail) are named by their
// content ("<16 hex digits>.png") and kept beside the document by the store.
//
// toJson writes a small versioned JSON document; fromJson reads this version
// and older ones, refuses newer ones and anything it cannot trust (a picture
// name that is not a content name, a content path that is absolute or leaves
// the pack) with a message. Values only: any thread may use its own copy.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct DesignSprite {
    std::string file;
    bool visible = true;
    /// False when the sprite shows the placeholder until loaded.
    bool loaded = true;
    bool operator==(const DesignSprite&) const = default;
};

/// A picture clipped to the nail shape (a nail wrap), as its sprite shows it.
struct DesignClip {
    std::string picture;  ///< a content name
    bool visible = true;
    float anchorX = 0.5f, anchorY = 1;
    float x = 0, y = 0;
    bool flipY = true;
    bool operator==(const DesignClip&) const = default;
};

struct DesignSticker {
    std::string file;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    bool operator==(const DesignSticker&) const = default;
};

/// A flower-print dot: its picture, where it is drawn in the nail picture,
/// and where its tap area lies in the dot layer.
struct DesignDot {
    std::string file;
    float x = 0, y = 0;
    float areaX = 0, areaY = 0;
    bool operator==(const DesignDot&) const = default;
};

struct DesignNail {
    /// False while a nail suit hides the nail.
    bool visible = true;
    std::map<std::string, DesignSprite> sprites;  ///< by category
    std::map<std::string, DesignClip> clips;      ///< by category
    std::string painting;                         ///< the raw painting's content name, or "" when blank
    std::string composed;                         ///< the painting on the nail shape, or "" when blank
    std::vector<DesignSticker> stickers;          ///< bottom first
    std::vector<DesignDot> dots;                  ///< oldest first
    bool hasDotPicture = false;
    std::string dotPicture;  ///< the picture new dots get, when hasDotPicture
    bool operator==(const DesignNail&) const = default;
};

struct DesignHand {
    int page = 1;    ///< a _PageType value
    int finger = 1;  ///< the current nail, 1 to 5
    bool ownDesign = false;
    std::string theme;                                               ///< "" when unset
    std::string category;                                            ///< "" when unset
    std::map<std::string, std::string> categoryFiles;                ///< the item last loaded, by category
    std::map<std::string, std::vector<DesignSprite>> layoutSprites;  ///< by category, in operating order
    std::array<DesignNail, 5> nails;
    bool operator==(const DesignHand&) const = default;
};

struct DesignPictureSize {
    int width = 0, height = 0;
    bool operator==(const DesignPictureSize&) const = default;
};

struct DesignDocument {
    /// The version this build writes; it reads every version up to it.
    static constexpr int kVersion = 1;

    int version = kVersion;
    std::string theme;       ///< the scene's theme
    std::string background;  ///< the scene's background picture, or ""
    int skin = 0;
    int currentHand = 1;              ///< tag of the hand being designed (1 left, 2 right)
    int64_t savedAt = 0;              ///< milliseconds since the epoch
    std::string thumbnail;            ///< content name, or ""
    std::array<DesignHand, 2> hands;  ///< tag 1, tag 2
    /// Every picture the document names, with its size.
    std::map<std::string, DesignPictureSize> pictures;

    bool operator==(const DesignDocument&) const = default;

    std::string toJson() const;
    /// Reads `text`; false with `error` set (and `out` unspecified) when the
    /// text is not a design document this build can trust.
    static bool fromJson(const std::string& text, DesignDocument& out, std::string& error);

    /// "<16 hex digits>.png" from the picture's size and pixels.
    static std::string contentName(int width, int height, const unsigned char* rgba, size_t length);
    /// Whether `name` has the form contentName makes.
    static bool isContentName(const std::string& name);
    /// Whether `path` is a relative content path that stays inside the pack.
    static bool isPackPath(const std::string& path);
};
