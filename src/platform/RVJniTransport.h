// The bridge transport of a JVM host (the Android application, the JVM test
// host): each outgoing action looks up a static method of the Java class
// rv/utils/RVUtils through the JavaVM cached when the library was loaded,
// calls it, and releases every local reference it made. A method that cannot
// be found is survived (the pending Java error is cleared) and reported to
// RVUtils as missing. The same source holds the library's exported JNI entry
// points: JNI_OnLoad (which installs this transport) and the two incoming
// entry points of rv/utils/RVUtils. It is the only place of the library that
// includes jni.h (the JVM test's hook is built beside it, in the tests).
// Main (game) thread only.
#pragma once

#include <string>

#include "framework/utils/RVBridgeTransport.h"

struct JavaVM_;
struct JNIEnv_;
class _jstring;

class RVJniTransport : public RVBridgeTransport {
public:
    /// The virtual machine is not owned (it outlives the library).
    explicit RVJniTransport(JavaVM_* vm) : vm_(vm) {}

    bool callVoid(int action, const std::string& argument) override;
    bool callVoidCallback(int action, int tag, const std::string& argument) override;
    bool callRetString(int action, const std::string& argument, std::string& answer) override;

    /// The library's bytes as modified UTF-8 for the JVM: valid UTF-8 passes
    /// through, any byte that starts no valid sequence becomes "?".
    static std::string toModifiedUtf8(const std::string& bytes);
    /// The JVM's modified UTF-8 as UTF-8: surrogate pairs become four-byte
    /// forms and the two-byte NUL a zero byte; everything else is kept.
    static std::string fromModifiedUtf8(const std::string& bytes);
    /// A Java string as UTF-8; empty for null.
    static std::string fromJava(JNIEnv_* env, _jstring* value);

private:
    JavaVM_* vm_;
};
