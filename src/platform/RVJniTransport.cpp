/*
 * Carries bridge calls between C++ and the static methods of one Java class. JNI_OnLoad installs
 * the transport when the library loads; from then on each outgoing call gets the thread's
 * environment, looks up class and method, converts the text, calls, clears any Java error and
 * releases its local references. Incoming calls enter through the exported functions at the end
 * and go to RVUtils. Java's string functions use modified UTF-8, which writes NUL and characters
 * above U+FFFF differently from standard UTF-8, hence the two converters.
 */
#include "platform/RVJniTransport.h"

#include <jni.h>

#include "framework/utils/RVUtils.h"
#include "stage/base/Log.h"

namespace {

// FindClass takes the name with slashes, not dots.
constexpr const char* kClassName = "rv/utils/RVUtils";

/// The calling thread's environment, attaching it when the JVM does not know it yet.
JNIEnv* environment(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    // A thread the JVM already knows gets its environment here; only an unknown native thread goes
    // on to be attached.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    return attached;
}

/// Clears a pending Java error (a missing class or method, an exception the
/// host threw); true when there was one.
bool clearException(JNIEnv* env, const char* what, int action) {
    // While a Java exception is pending, most JNI functions must not be called, so it has to be
    // cleared before the thread makes further calls.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    stage::log(stage::kLogDebug, "RVUtils", "%s: %s %d", what, "java error cleared, action", action);
    return true;
}

/// The class and one of its static methods; false (nothing left to release) when either is missing.
bool lookUp(JNIEnv* env, const char* method, const char* signature, jclass& cls, jmethodID& id, int action) {
    cls = env->FindClass(kClassName);
    if (!cls) {
        clearException(env, method, action);
        return false;
    }
    id = env->GetStaticMethodID(cls, method, signature);
    if (!id) {
        clearException(env, method, action);
        // The callers return at once on false without any clean-up, so the class reference has to
        // be released here.
        env->DeleteLocalRef(cls);
        return false;
    }
    return true;
}

/// A three-byte form at `i` that encodes a UTF-16 unit in [low, high]; its value, or 0.
unsigned int surrogateAt(const std::string& bytes, size_t i, unsigned int low, unsigned int high) {
    // The index may lie at or past the end, as when fromModifiedUtf8 looks for the second half of
    // a pair; that yields 0. Zero can mean "none" because the ranges asked for start at 0xD800 or
    // above.
    if (i + 3 > bytes.size()) return 0;
    auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (at(i) != 0xED || (at(i + 1) & 0xC0) != 0x80 || (at(i + 2) & 0xC0) != 0x80) return 0;
    // Example: ED A0 BD gives 0xD000 + (0x20 << 6) + 0x3D = 0xD83D.
    unsigned int unit = 0xD000u | ((at(i + 1) & 0x3Fu) << 6) | (at(i + 2) & 0x3Fu);
    return unit >= low && unit <= high ? unit : 0;
}

// Writes the form the caller asks for without checking that it suits the value. This is what
// allows NUL as C0 80 and single surrogates as three bytes, both of which standard UTF-8 forbids.
void appendUtf8(std::string& out, unsigned int c, int bytes) {
    if (bytes == 2) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string RVJniTransport::fromJava(JNIEnv* env, jstring value) {
    if (!value) return std::string();
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (!chars) return std::string();
    // The buffer ends at its first zero byte. No text is lost by that, since a NUL inside the Java
    // string arrives as C0 80.
    std::string result = fromModifiedUtf8(chars);
    env->ReleaseStringUTFChars(value, chars);
    return result;
}

// Expects standard UTF-8 and must be applied only once: the C0 80 it writes for NUL would come out
// of a second pass as two question marks. The result holds no zero byte, so its c_str() carries
// the whole text to NewStringUTF.
std::string RVJniTransport::toModifiedUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
        unsigned char b = at(i);
        if (b != 0 && b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == 0) {  // NUL is two bytes in modified UTF-8
            appendUtf8(out, 0, 2);
            ++i;
            continue;
        }
        int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
        unsigned int c = length == 2 ? (b & 0x1Fu) : length == 3 ? (b & 0x0Fu) : (b & 0x07u);
        // A sequence cut off by the end of the string is rejected before its missing bytes would
        // be read.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= n;
        for (int k = 1; valid && k < length; ++k) {
            unsigned char next = at(i + static_cast<size_t>(k));
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            c = (c << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond U+10FFFF are not UTF-8.
        if (valid && ((length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) ||
                      (length == 4 && (c < 0x10000 || c > 0x10FFFF)))) {
            valid = false;
        }
        if (!valid) {
            // Only the lead byte is given up, and decoding resumes at the very next one, so E2
            // followed by 'A' becomes "?A" and the letter survives.
            out += '?';
            ++i;
            continue;
        }
        if (length == 4) {  // a supplementary character is a surrogate pair of three bytes each
            // Example: U+1F600 leaves 0xF600, whose upper bits give 0xD83D and lower ten bits
            // 0xDE00, written as ED A0 BD ED B8 80.
            unsigned int v = c - 0x10000;
            appendUtf8(out, 0xD800 + (v >> 10), 3);
            appendUtf8(out, 0xDC00 + (v & 0x3FF), 3);
        } else {
            // Two-byte and three-byte characters look the same in both encodings.
            out.append(bytes, i, static_cast<size_t>(length));
        }
        i += static_cast<size_t>(length);
    }
    return out;
}

std::string RVJniTransport::fromModifiedUtf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        unsigned int high = surrogateAt(bytes, i, 0xD800, 0xDBFF);
        unsigned int low = high ? surrogateAt(bytes, i + 3, 0xDC00, 0xDFFF) : 0;
        // Only a high half directly followed by a low half is joined; an unpaired one falls
        // through to the last branch and is copied byte by byte.
        if (high && low) {
            // The reverse of the split above: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 =
            // 0x1F600, written as F0 9F 98 80.
            unsigned int c = 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
            i += 6;
        } else if (static_cast<unsigned char>(bytes[i]) == 0xC0 && i + 1 < bytes.size() &&
                   static_cast<unsigned char>(bytes[i + 1]) == 0x80) {
            // The string keeps its own length, so the zero byte becomes part of the text and does
            // not end it.
            out += '\0';
            i += 2;
        } else {
            out += bytes[i];
            ++i;
        }
    }
    return out;
}

// True means the Java method was found and called, even if it then threw; such an exception is
// logged and cleared. False means there was no environment, class or method.
bool RVJniTransport::callVoid(int action, const std::string& argument) {
    JNIEnv* env = environment(vm_);
    if (!env) return false;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    if (!lookUp(env, "cpp_actionvoid", "(ILjava/lang/String;)V", cls, method, action)) return false;
    jstring text = env->NewStringUTF(toModifiedUtf8(argument).c_str());
    env->CallStaticVoidMethod(cls, method, static_cast<jint>(action), text);
    clearException(env, "callaction_void", action);
    // Local references are otherwise freed only on return to Java, which a natively attached
    // thread may never do, so each call releases its own.
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return true;
}

bool RVJniTransport::callVoidCallback(int action, int tag, const std::string& argument) {
    JNIEnv* env = environment(vm_);
    if (!env) return false;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    // The signature must match the Java declaration exactly: two ints, the action and then the
    // tag, followed by the string.
    if (!lookUp(env, "cpp_actionvoid_callback", "(IILjava/lang/String;)V", cls, method, action)) return false;
    jstring text = env->NewStringUTF(toModifiedUtf8(argument).c_str());
    env->CallStaticVoidMethod(cls, method, static_cast<jint>(action), static_cast<jint>(tag), text);
    clearException(env, "callaction_void_callback", action);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return true;
}

// On false the answer is left untouched. If Java throws, the result is still true and the answer
// is empty.
bool RVJniTransport::callRetString(int action, const std::string& argument, std::string& answer) {
    JNIEnv* env = environment(vm_);
    if (!env) return false;
    jclass cls = nullptr;
    jmethodID method = nullptr;
    if (!lookUp(env, "cpp_action_retstring", "(ILjava/lang/String;)Ljava/lang/String;", cls, method,
                action)) {
        return false;
    }
    jstring text = env->NewStringUTF(toModifiedUtf8(argument).c_str());
    auto result =
        static_cast<jstring>(env->CallStaticObjectMethod(cls, method, static_cast<jint>(action), text));
    // After an exception the returned reference has no meaning, so it is dropped before being read
    // or released.
    if (clearException(env, "callaction_retstr", action)) result = nullptr;
    answer = RVJniTransport::fromJava(env, result);  // a null answer reads as empty
    if (result) env->DeleteLocalRef(result);
    env->DeleteLocalRef(text);
    env->DeleteLocalRef(cls);
    return true;
}

// ---- Exported entry points --------------------------------------------------------

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    // Static, because install receives only the address and the object has to outlive this
    // function.
    static RVJniTransport transport(vm);
    RVBridgeTransport::install(&transport);
    return JNI_VERSION_1_6;
}

// The JVM finds this function by its name, which spells out package, class and method; renaming
// either side breaks the link.
JNIEXPORT void JNICALL Java_rv_utils_RVUtils_cppcallback(JNIEnv* env, jclass /*cls*/, jint tag, jstring value,
                                                         jint action) {
    if (tag == 15) {  // the value is not read
        RVUtils::onHostCallback(tag, "", action);
        return;
    }
    std::string text = RVJniTransport::fromJava(env, value);
    // The pointer is valid only during this call, as the string is destroyed on return.
    RVUtils::onHostCallback(tag, text.c_str(), action);
}

JNIEXPORT jstring JNICALL Java_rv_utils_RVUtils_javaActionRetString(JNIEnv* env, jclass /*cls*/,
                                                                    jint action) {
    // This local reference is handed to Java as the result, so it is not deleted here.
    return env->NewStringUTF(RVUtils::onHostActionRetString(action).c_str());
}

}  // extern "C"
