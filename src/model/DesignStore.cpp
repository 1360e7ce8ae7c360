/*
 * Keeps each design as a folder with one document and the PNG files it names, and moves both
 * between disk and memory. A save puts the pictures down first, then the document, then clears out
 * leftovers. Reading runs the other way: the document is parsed first, and its list of names and
 * sizes decides which picture files are opened and what they must measure. Saving, listing,
 * loading and removing hold one process-wide lock for their file work, while the private helpers
 * they share rely on the caller holding it.
 */
#include "model/DesignStore.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "stage/base/Log.h"
#include "stage/base/RefPtr.h"
#include "stage/image/Image.h"
#include "stage/services/FileUtils.h"

namespace {

constexpr const char* kTag = "DesignStore";

/// One lock for every store of the process: the autosave worker writes
/// while the main thread may list or read.
std::mutex& storeMutex() {
    // Built on first use, which the language makes thread-safe. The mutex is not recursive, so
    // code that holds it must not call another member that locks; this is why list goes through
    // readDocument and not through load.
    static std::mutex mutex;
    return mutex;
}

// Atomic because newId takes no lock. It starts again at 0 in each run of the process, so the
// number alone does not make an id unique.
std::atomic<unsigned> s_idCounter{0};

/// A new image held by the pointer alone: saving runs on the autosave's
/// writer thread, which has no autorelease pool to hand it to.
stage::RefPtr<stage::Image> ownImage() {
    stage::RefPtr<stage::Image> image(new stage::Image());
    // Gives up the reference that came with new, leaving the one RefPtr took, so the image goes
    // away when the pointer does.
    image->release();
    return image;
}

/// The size in a PNG file's header, without decoding the picture.
bool readPngSize(const std::string& path, DesignPictureSize& size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // These 24 bytes end just after the height: signature at 0, chunk length at 8, chunk type at
    // 12, width at 16, height at 20. A shorter file fails the read, and on every failure size is
    // left untouched.
    unsigned char header[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    // PNG stores numbers with the highest byte first: bytes 0, 0, 1, 44 give 1 * 256 + 44 = 300.
    // The top byte is widened to unsigned before its shift, since moving it up 24 bits could
    // overflow an int.
    auto be32 = [&](int at) {
        return static_cast<int>((static_cast<uint32_t>(header[at]) << 24) | (header[at + 1] << 16) |
                                (header[at + 2] << 8) | header[at + 3]);
    };
    size.width = be32(16);
    size.height = be32(20);
    return true;
}

}  // namespace

DesignStore::DesignStore(std::string folder) : root(std::move(folder)) {
    // folderOf joins root and id with no separator between them, so root has to end in a slash. An
    // empty root stays empty and does not turn into "/".
    if (!root.empty() && root.back() != '/') root += '/';
}

std::string DesignStore::defaultRoot() {
    return stage::FileUtils::getInstance()->getWritablePath() + "designs/";
}

std::string DesignStore::newId() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    stage::FileUtils* files = stage::FileUtils::getInstance();
    for (;;) {
        std::string id = std::to_string(ms) + "-" + std::to_string(s_idCounter++);
        // Two calls in the same millisecond differ in the counter, as in 1700000000000-4 and
        // 1700000000000-5. The folder check covers a clock set back after a restart; a clash goes
        // round again with the next number. The folder itself is not made here but by save.
        if (!files->isDirectoryExist(folderOf(id))) return id;
    }
}

bool DesignStore::isDesignId(const std::string& id) {
    // The id becomes part of a path, so only digits and dashes pass: "../x" is refused for its
    // dots and slash. A millisecond time, a dash and a 32-bit counter take about 24 characters,
    // well under the limit of 40.
    if (id.empty() || id.size() > 40) return false;
    return std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// ---------------------------------------------------------------- saving

bool DesignStore::save(const std::string& id, const DesignDocument& document, const Pictures& pictures) {
    if (!isDesignId(id)) {
        stage::log(stage::kLogWarn, kTag, "save: \"%s\" is not a design id", id.c_str());
        return false;
    }
    // Held to the end of the save, PNG encoding included, so a list or load on another thread
    // waits until the whole save is over.
    std::lock_guard<std::mutex> lock(storeMutex());
    stage::FileUtils* files = stage::FileUtils::getInstance();
    const std::string folder = folderOf(id);

    // 1. the folder
    if (!files->isDirectoryExist(folder)) {
        // The hook is asked first; when it answers false the real call is skipped and the ordinary
        // failure path runs, just as if the disk had refused.
        if (!step(Step::kCreateFolder, folder) || !files->createDirectory(folder)) {
            stage::log(stage::kLogWarn, kTag, "save: cannot make the folder of design %s", id.c_str());
            return false;
        }
    }
    // 2. the pictures that are not there yet; a name is its content, so one
    // that exists is already right
    for (const auto& [name, size] : document.pictures) {
        if (files->isFileExist(folder + name)) continue;
        auto it = pictures.find(name);
        // The pixels given must match the size the document records, because readers later compare
        // the file with that same record and would skip the design.
        if (it == pictures.end() || it->second.width != size.width || it->second.height != size.height) {
            stage::log(stage::kLogWarn, kTag, "save: design %s names picture %s that it does not have",
                       id.c_str(), name.c_str());
            return false;
        }
        stage::RefPtr<stage::Image> image = ownImage();
        std::vector<uint8_t> png;
        // The pixels stay premultiplied: what is read back is exactly what was drawn.
        if (!image->initWithRawData(it->second.rgba.data(), size.width, size.height, true) ||
            !image->encodePNG(png)) {
            stage::log(stage::kLogWarn, kTag, "save: picture %s of design %s does not encode", name.c_str(),
                       id.c_str());
            return false;
        }
        if (!step(Step::kWritePicture, name) || !files->writeFile(folder + name, png.data(), png.size(),
                                                                  stage::FileUtils::WriteMode::kCrashSafe)) {
            stage::log(stage::kLogWarn, kTag, "save: cannot write picture %s of design %s", name.c_str(),
                       id.c_str());
            return false;
        }
    }
    // 3. the document: its rename is the commit
    std::string text = document.toJson();
    // A failure up to here leaves any earlier document in place. Pictures already written stay
    // behind unnamed until a later successful save of this id clears them; a new id is left with a
    // folder without a document, which readers skip.
    if (!step(Step::kWriteDocument, kDocumentName) ||
        !files->writeStringToFile(text, folder + kDocumentName, stage::FileUtils::WriteMode::kCrashSafe)) {
        stage::log(stage::kLogWarn, kTag, "save: cannot write the document of design %s", id.c_str());
        return false;
    }
    // 4. what the new document no longer names, and stray temporary files
    for (const auto& entry : files->listDirectory(folder)) {
        if (entry.isDirectory || entry.name == kDocumentName || document.pictures.count(entry.name)) continue;
        // The new document is already in place, so stopping here or failing to delete a file does
        // not turn the save into a failure. The next save of this design tries the leftovers
        // again.
        if (!step(Step::kRemoveUnused, entry.name)) break;
        files->removeFile(folder + entry.name);
    }
    return true;
}

bool DesignStore::remove(const std::string& id) {
    if (!isDesignId(id)) return false;
    std::lock_guard<std::mutex> lock(storeMutex());
    std::error_code error;
    // The overload with an error code reports failure without throwing. A folder that does not
    // exist is no error, so removing a design twice returns true both times.
    std::filesystem::remove_all(folderOf(id), error);
    if (error) {
        stage::log(stage::kLogWarn, kTag, "remove: design %s: %s", id.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

bool DesignStore::decode(const std::string& path, const DesignPictureSize& size, Picture& picture) const {
    stage::Data data = stage::FileUtils::getInstance()->getFileData(path);
    if (data.isNull()) return false;
    stage::RefPtr<stage::Image> image = ownImage();
    // Decoding and the size check both come before picture is written to, so a failed call leaves
    // the caller's picture as it was.
    if (!image->initWithImageData(data.getBytes(), data.getSize()) || image->getWidth() != size.width ||
        image->getHeight() != size.height)
        return false;
    picture.width = image->getWidth();
    picture.height = image->getHeight();
    picture.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    return true;
}

bool DesignStore::readDocument(const std::string& id, DesignDocument& document, bool checkPictures) const {
    stage::FileUtils* files = stage::FileUtils::getInstance();
    const std::string path = folderOf(id) + kDocumentName;
    if (!files->isFileExist(path)) {
        stage::log(stage::kLogWarn, kTag, "design %s is skipped: it has no document", id.c_str());
        return false;
    }
    std::string error;
    if (!DesignDocument::fromJson(files->getStringFromFile(path), document, error)) {
        stage::log(stage::kLogWarn, kTag, "design %s is skipped: %s", id.c_str(), error.c_str());
        return false;
    }
    // load and loadPicture pass false because decode checks the size of what it opens anyway; list
    // passes true because it opens no picture otherwise.
    if (!checkPictures) return true;
    for (const auto& [name, size] : document.pictures) {
        DesignPictureSize found;
        // Reads just the header of each picture, which keeps listing many designs cheap. Damage
        // further into a file therefore shows up only when load decodes it.
        if (!readPngSize(folderOf(id) + name, found) || !(found == size)) {
            stage::log(stage::kLogWarn, kTag, "design %s is skipped: picture %s is missing or not %dx%d",
                       id.c_str(), name.c_str(), size.width, size.height);
            return false;
        }
    }
    return true;
}

std::vector<DesignStore::Entry> DesignStore::list() const {
    std::lock_guard<std::mutex> lock(storeMutex());
    std::vector<Entry> entries;
    for (const auto& folder : stage::FileUtils::getInstance()->listDirectory(root)) {
        // Other files and folders under root are passed over without a log line; only a folder
        // with a valid id can count as an unreadable design.
        if (!folder.isDirectory || !isDesignId(folder.name)) continue;
        Entry entry;
        entry.id = folder.name;
        if (readDocument(entry.id, entry.document, true)) entries.push_back(std::move(entry));
    }
    // Larger savedAt comes first; designs with equal times keep the order in which the directory
    // listing gave them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.document.savedAt > b.document.savedAt; });
    return entries;
}

bool DesignStore::load(const std::string& id, DesignDocument& document, Pictures& pictures) const {
    if (!isDesignId(id)) return false;
    std::lock_guard<std::mutex> lock(storeMutex());
    // Cleared before reading and again when a picture fails, so false leaves the map empty rather
    // than half filled. The document may already have been overwritten by then.
    pictures.clear();
    if (!readDocument(id, document, false)) return false;
    for (const auto& [name, size] : document.pictures) {
        Picture picture;
        if (!decode(folderOf(id) + name, size, picture)) {
            stage::log(stage::kLogWarn, kTag, "design %s is skipped: picture %s is missing or not %dx%d",
                       id.c_str(), name.c_str(), size.width, size.height);
            pictures.clear();
            return false;
        }
        pictures.emplace(name, std::move(picture));
    }
    return true;
}

bool DesignStore::loadPicture(const std::string& id, const std::string& name, Picture& picture) const {
    if (!isDesignId(id) || !DesignDocument::isContentName(name)) return false;
    std::lock_guard<std::mutex> lock(storeMutex());
    // The document is read just to learn the expected size. A picture file that lies in the folder
    // but is not named by the document is refused.
    DesignDocument document;
    if (!readDocument(id, document, false)) return false;
    auto it = document.pictures.find(name);
    if (it == document.pictures.end() || !decode(folderOf(id) + name, it->second, picture)) {
        stage::log(stage::kLogWarn, kTag, "design %s: picture %s does not read", id.c_str(), name.c_str());
        return false;
    }
    return true;
}
