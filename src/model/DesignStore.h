// DesignStore: the designs kept on disk, one folder per design under the
// user's data folder ("<writable>/designs/<id>/"): the document
// "design.json" and the pictures it names, each named by its content.
//
// Saving is atomic: new pictures are written first (each to a temporary
// file, synced, then renamed), then the document the same way; that rename
// is the commit. Until it, the previous document and every picture it names
// are untouched; after it, pictures no document names and stray temporary
// files are removed. A folder whose document is missing, unreadable, of a
// newer version, or names a missing picture or one of the wrong size is
// skipped with one log line. Every member may be called from any thread;
// one process-wide lock keeps readers and writers of the folders apart.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/DesignDocument.h"

class DesignStore {
public:
    /// Premultiplied RGBA8888 pixels, rows top-down.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };
    using Pictures = std::map<std::string, Picture>;

    struct Entry {
        std::string id;
        DesignDocument document;
    };

    /// The file-system steps of a save, in order; a test hook sees each one
    /// before it is taken and may make it fail.
    enum class Step { kCreateFolder, kWritePicture, kWriteDocument, kRemoveUnused };
    using StepHook = std::function<bool(Step step, const std::string& file)>;

    static constexpr const char* kDocumentName = "design.json";
    /// How many designs the gallery keeps unless set otherwise.
    static constexpr int kDefaultLimit = 30;

    /// A store in `root` (an absolute folder, ending with "/").
    explicit DesignStore(std::string root);
    /// "<writable path>/designs/".
    static std::string defaultRoot();
    const std::string& getRoot() const { return root; }

    /// A new design id, unique in this store: the time and a counter.
    std::string newId() const;
    /// Whether `id` has the form newId makes (no separators, nothing hidden).
    static bool isDesignId(const std::string& id);

    /// Writes `document` and the pictures it names as design `id`; every
    /// named picture must be in `pictures` or already in the folder. False
    /// (with a log line) when anything failed: the design on disk is then
    /// the previous one, or none for a new id.
    bool save(const std::string& id, const DesignDocument& document, const Pictures& pictures);
    /// The readable designs, newest first; unreadable folders are skipped.
    std::vector<Entry> list() const;
    /// Reads design `id` and decodes its pictures; false (one log line) when
    /// it is unreadable.
    bool load(const std::string& id, DesignDocument& document, Pictures& pictures) const;
    /// Reads one picture of a readable design (the thumbnail, say).
    bool loadPicture(const std::string& id, const std::string& name, Picture& picture) const;
    /// Removes design `id` and its folder.
    bool remove(const std::string& id);

    void setStepHookForTests(StepHook hook) { stepHook = std::move(hook); }

private:
    std::string folderOf(const std::string& id) const { return root + id + "/"; }
    bool step(Step s, const std::string& file) const { return !stepHook || stepHook(s, file); }
    bool readDocument(const std::string& id, DesignDocument& document, bool checkPictures) const;
    bool decode(const std::string& path, const DesignPictureSize& size, Picture& picture) const;

    std::string root;
    StepHook stepHook;
};
