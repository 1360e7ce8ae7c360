// A texture atlas in the common text format (see README.md here): pages,
// each one picture file, and the named regions packed into them. Reading is
// pure data and may run on any thread; page textures are bound on the main
// thread, either at once (a texture loader given to the reader) or later
// through bindTextures, so a worker can read an atlas whose pictures the
// main thread already holds. A bound page retains its texture and releases
// it when the atlas is destroyed. Bad text (a page without a name, a region
// outside its page, numbers that do not read) is skipped with one log line
// where the rest still makes sense; an atlas with no region is rejected.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stage {
class Texture2D;
}

namespace stage::skeleton {

struct AtlasPage {
    std::string name;  ///< as written in the atlas
    std::string path;  ///< the atlas's directory + name: what the texture is loaded from
    /// Pixel size from the "size:" line, replaced by the texture's own when it is bound; 0: unknown.
    int width = 0;
    int height = 0;
    std::string format = "RGBA8888";
    bool linearFilter = true;      ///< "filter:" other than "Nearest,Nearest"
    bool repeat = false;           ///< "repeat:" other than "none"
    Texture2D* texture = nullptr;  ///< retained once bound
};

struct AtlasRegion {
    std::string name;
    int page = 0;  ///< index into the atlas's pages
    /// Top-left corner in the page, pixels, y down.
    int x = 0;
    int y = 0;
    /// The picture's size as drawn (before packing rotation).
    int width = 0;
    int height = 0;
    /// The size before whitespace was trimmed, and where the trimmed part sits in it (from the bottom-left).
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    /// Stored turned 90 degrees clockwise: it occupies height x width pixels of the page.
    bool rotate = false;
    int index = -1;
    bool hasSplits = false;
    int splits[4] = {0, 0, 0, 0};  ///< nine-patch: left, right, top, bottom
    bool hasPads = false;
    int pads[4] = {0, 0, 0, 0};
    /// Texture coordinates of the stored rectangle (v = 0 at the page's top); valid once
    /// the page size is known.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class Atlas {
public:
    /// Answers the texture of a page picture (not retained by the caller), or null.
    using TextureLoader = std::function<Texture2D*(const std::string& path)>;

    /// Reads atlas text. `directory` is put before page names ("" or ending in "/");
    /// `sourceName` names the text in log lines. With a loader the page textures are
    /// bound at once (main thread). Null, logged, when no region can be read.
    static std::unique_ptr<Atlas> createFromText(std::string_view text, const std::string& directory,
                                                 const TextureLoader& loader, const std::string& sourceName);
    /// Reads an atlas file through the file utilities; page names are relative to its folder.
    static std::unique_ptr<Atlas> createFromFile(const std::string& path, const TextureLoader& loader);
    /// The texture cache's picture for the path.
    static Texture2D* loadFromTextureCache(const std::string& path);

    ~Atlas();
    Atlas(const Atlas&) = delete;
    Atlas& operator=(const Atlas&) = delete;

    /// Binds every page that has no texture yet (main thread): the page takes the
    /// texture's pixel size and its regions' texture coordinates follow. False when a
    /// page found no texture (it draws nothing).
    bool bindTextures(const TextureLoader& loader);
    bool areTexturesBound() const;

    const AtlasRegion* findRegion(std::string_view name) const;
    const std::vector<AtlasPage>& getPages() const { return pages_; }
    const std::vector<AtlasRegion>& getRegions() const { return regions_; }
    Texture2D* getPageTexture(int page) const;

private:
    Atlas() = default;
    void updateTexCoords(int page);

    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
};

}  // namespace stage::skeleton
