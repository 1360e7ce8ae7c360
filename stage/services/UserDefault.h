// The key/value settings store. Values live in memory from the moment they
// are set; flush() writes them all as an XML property list dictionary to
// "UserDefault.plist" in FileUtils' writable folder, crash-safely (a
// temporary file in the same folder, fsync, rename over the old file, fsync
// of the folder), so a crash leaves either the old or the new file; every
// write has its own temporary name, so two processes never spoil each
// other's write. A store that does not parse is moved aside as
// "UserDefault.plist.corrupt" (".corrupt.2", ".corrupt.3", ... when earlier
// copies are kept), logged, and read as defaults; one the disk cannot read
// (after a second try) is logged and left in place while the store starts
// from defaults. The singleton loads the file on first use; changes not
// flushed are dropped by destroyInstance, as by the end of the process.
// Main thread only.
#pragma once

#include <string>

#include "stage/base/Value.h"

namespace stage {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.plist";

    static UserDefault* getInstance();
    /// Drops the singleton without flushing; the next getInstance reads the file again.
    static void destroyInstance();

    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    // Getters return the default when the key is absent; a value stored as
    // another kind converts (an integer 1 reads as true, a string "2.5" as 2.5).
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Writes the store when something changed since the last flush. False
    /// (and a log line) when the write failed; the changes stay pending.
    bool flush();

    /// The store's path: getWritablePath() + kFileName.
    static std::string getFilePath();

private:
    UserDefault() = default;
    void load();
    void set(const std::string& key, Value value);

    ValueMap values_;
    bool dirty_ = false;
};

}  // namespace stage
