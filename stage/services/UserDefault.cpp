/*
 * Keeps named settings in an in-memory map that is filled from disk once and written back only on
 * request. getInstance creates the object and runs load before handing it out, so getters and
 * setters work on values_ alone and touch no file. The typed setters go through set, which raises
 * dirty_ on a real change; flush uses that flag to decide whether to write and lowers it after a
 * successful write. A failed load leaves the map empty and dirty_ false, so defaults are served
 * and flush writes nothing until a setter changes something.
 */
#include "stage/services/UserDefault.h"

#include <memory>
#include <string>

#include "stage/base/Log.h"
#include "stage/services/FileUtils.h"
#include "stage/services/PropertyList.h"

namespace stage {

namespace {

const char* const kTag = "UserDefault";
/// Corrupt stores kept aside at most; later ones are left where they are (and overwritten by the next flush).
constexpr int kMaxCorruptCopies = 100;

std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> instance;
    return instance;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The constructor is private, which rules out std::make_unique here.
        slot.reset(new UserDefault());
        slot->load();
    }
    return slot.get();
}

// Pointers obtained from getInstance dangle after this call, so callers must fetch the instance
// again.
void UserDefault::destroyInstance() { instanceSlot().reset(); }

std::string UserDefault::getFilePath() { return FileUtils::getInstance()->getWritablePath() + kFileName; }

void UserDefault::load() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = getFilePath();
    if (!files->isFileExist(path)) return;  // first run: every key has its default
    Data data = files->getFileData(path);
    // A file that cannot be read (an I/O error) is not corrupt: it is read
    // once more, and then left where it is while the store starts from defaults.
    if (data.isNull()) data = files->getFileData(path);
    // dirty_ is still false on this path, so flush leaves the file alone until a setter stores
    // something; the next successful flush then replaces it.
    if (data.isNull()) {
        log(kLogWarn, kTag, "%s cannot be read: reading defaults, the file is kept", path.c_str());
        return;
    }
    Value root;
    // A document that parses but has, say, an array at its root also counts as corrupt, since only
    // a dictionary can fill values_.
    bool readable =
        PropertyList::parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), root, path) &&
        root.getType() == Value::Type::kDictionary;
    if (readable) {
        values_ = std::move(root.asValueMap());
        return;
    }
    // Keep the unreadable file for inspection rather than overwrite it at the
    // next flush, beside every copy kept before (".corrupt", ".corrupt.2", ...).
    std::string aside = path + ".corrupt";
    // With ".corrupt" and ".corrupt.2" already present, the loop ends on ".corrupt.3".
    for (int n = 2; files->isFileExist(aside) && n < kMaxCorruptCopies; ++n) {
        aside = path + ".corrupt." + std::to_string(n);
    }
    // The loop ends either on a free name or at its bound, so the name is tested again before
    // anything is renamed onto it.
    if (files->isFileExist(aside)) {
        log(kLogWarn, kTag, "%s is corrupt and %d copies are kept already: reading defaults", path.c_str(),
            kMaxCorruptCopies);
    } else if (files->renameFile(path, aside)) {
        log(kLogWarn, kTag, "%s is corrupt: moved aside as %s, reading defaults", path.c_str(),
            aside.c_str());
    } else {
        log(kLogWarn, kTag, "%s is corrupt and could not be moved aside, reading defaults", path.c_str());
    }
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* v = values_.find(key);
    return v ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* v = values_.find(key);
    return v ? v->asInt() : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* v = values_.find(key);
    return v ? v->asFloat() : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* v = values_.find(key);
    return v ? v->asDouble() : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* v = values_.find(key);
    return v ? v->asString() : defaultValue;
}

void UserDefault::set(const std::string& key, Value value) {
    Value* current = values_.find(key);
    // Storing an equal value leaves dirty_ as it was, so repeated identical sets cause no disk
    // write.
    if (current && *current == value) return;
    values_.set(key, std::move(value));
    dirty_ = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Value(value));
}

bool UserDefault::flush() {
    if (!dirty_) return true;
    const std::string path = getFilePath();
    if (!PropertyList::writeToFile(Value(values_), path, FileUtils::WriteMode::kCrashSafe)) {
        log(kLogWarn, kTag, "flush: could not write %s; the changes stay in memory", path.c_str());
        return false;
    }
    // Cleared only after the write succeeded; a failed flush keeps the flag, so the next call
    // tries again.
    dirty_ = false;
    return true;
}

}  // namespace stage
