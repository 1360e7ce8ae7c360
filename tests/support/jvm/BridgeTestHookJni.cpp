// The native side of rv.test.BridgeTestHook, the JVM bridge test's hook:
// each method forwards to VarnelleTestHook or to RVUtils, with texts
// converted as the JNI transport converts them. Built only into the test
// copy of the shared library that the JVM test loads. Main thread only.
#include <jni.h>

#include "framework/utils/RVUtils.h"
#include "platform/RVJniTransport.h"
#include "support/jvm/VarnelleTestHook.h"

extern "C" {

// The exported name is how the JVM finds the method: package rv.test, class BridgeTestHook, method
// begin. Renaming one side alone breaks the lookup at the first call. The jclass argument means
// the Java method is static.
JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_begin(JNIEnv* env, jclass /*cls*/, jint width, jint height,
                                                         jstring folder) {
    VarnelleTestHook::begin(width, height, RVJniTransport::fromJava(env, folder));
}

// Does nothing when no begin is in force, so a second call in a row has no effect.
JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_end(JNIEnv* /*env*/, jclass /*cls*/) {
    VarnelleTestHook::end();
}

// Runs the frames before returning, so whatever they deliver can be read straight after. A count
// of zero or less runs none.
JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_stepFrames(JNIEnv* /*env*/, jclass /*cls*/, jint frames,
                                                              jint millisPerFrame) {
    VarnelleTestHook::stepFrames(frames, millisPerFrame);
}

JNIEXPORT jboolean JNICALL Java_rv_test_BridgeTestHook_isSplashRunning(JNIEnv* /*env*/, jclass /*cls*/) {
    return VarnelleTestHook::isSplashRunning() ? JNI_TRUE : JNI_FALSE;
}

// Gives no answer back itself: the answer goes to the hook's recorder and is read with
// deliveredAnswers, where the tag tells which question it belongs to.
JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_showMessageYesNo(JNIEnv* env, jclass /*cls*/,
                                                                    jstring message, jint tag) {
    VarnelleTestHook::showMessageYesNo(RVJniTransport::fromJava(env, message), tag);
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_showMessage(JNIEnv* env, jclass /*cls*/, jstring message) {
    VarnelleTestHook::showMessage(RVJniTransport::fromJava(env, message));
}

JNIEXPORT jstring JNICALL Java_rv_test_BridgeTestHook_deliveredAnswers(JNIEnv* env, jclass /*cls*/) {
    // NewStringUTF expects modified UTF-8, in which a character beyond U+FFFF takes six bytes
    // instead of four, so the text is converted first. The temporary lives until the call returns,
    // by which time Java has its own copy.
    return env->NewStringUTF(RVJniTransport::toModifiedUtf8(VarnelleTestHook::deliveredAnswers()).c_str());
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_observeNotification(JNIEnv* env, jclass /*cls*/,
                                                                       jstring name) {
    VarnelleTestHook::observeNotification(RVJniTransport::fromJava(env, name));
}

JNIEXPORT jstring JNICALL Java_rv_test_BridgeTestHook_notifications(JNIEnv* env, jclass /*cls*/) {
    // Before begin the hook gives an empty text, which reaches Java as an empty string.
    return env->NewStringUTF(RVJniTransport::toModifiedUtf8(VarnelleTestHook::notifications()).c_str());
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_addUnusedTexture(JNIEnv* env, jclass /*cls*/,
                                                                    jstring key) {
    VarnelleTestHook::addUnusedTexture(RVJniTransport::fromJava(env, key));
}

// Counts the whole cache, so a test of one added texture has to compare with the count taken
// before it.
JNIEXPORT jint JNICALL Java_rv_test_BridgeTestHook_textureCount(JNIEnv* /*env*/, jclass /*cls*/) {
    return VarnelleTestHook::textureCount();
}

// Two calls come back as, for example, "playEffect(tap.wav, false) -> 1;stopEffect(1)".
JNIEXPORT jstring JNICALL Java_rv_test_BridgeTestHook_audioCalls(JNIEnv* env, jclass /*cls*/) {
    return env->NewStringUTF(RVJniTransport::toModifiedUtf8(VarnelleTestHook::audioCalls()).c_str());
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_openURL(JNIEnv* env, jclass /*cls*/, jstring url) {
    RVUtils::openURL(RVJniTransport::fromJava(env, url).c_str());
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_sendEMail(JNIEnv* env, jclass /*cls*/, jstring to,
                                                             jstring subject, jstring body,
                                                             jstring attachment) {
    // Each converted text is a temporary that lasts only until sendEMail returns, so these
    // pointers are good for the length of the call and no longer.
    RVUtils::sendEMail(
        RVJniTransport::fromJava(env, to).c_str(), RVJniTransport::fromJava(env, subject).c_str(),
        RVJniTransport::fromJava(env, body).c_str(), RVJniTransport::fromJava(env, attachment).c_str());
}

JNIEXPORT jstring JNICALL Java_rv_test_BridgeTestHook_getDeviceType(JNIEnv* env, jclass /*cls*/) {
    return env->NewStringUTF(RVJniTransport::toModifiedUtf8(RVUtils::getDeviceType()).c_str());
}

JNIEXPORT jstring JNICALL Java_rv_test_BridgeTestHook_callRetString(JNIEnv* env, jclass /*cls*/, jint action,
                                                                    jstring argument) {
    // The converted argument is gone after this statement, so the answer is held in a string of
    // its own before it is converted for Java.
    std::string answer = RVUtils::callaction_retstr(action, RVJniTransport::fromJava(env, argument).c_str());
    return env->NewStringUTF(RVJniTransport::toModifiedUtf8(answer).c_str());
}

JNIEXPORT void JNICALL Java_rv_test_BridgeTestHook_setAdsDisabled(JNIEnv* /*env*/, jclass /*cls*/,
                                                                  jboolean disabled) {
    // A jboolean is an 8-bit number; the comparison turns it into a bool, and only the value 1
    // counts as true.
    RVUtils::setAdsDisabled(disabled == JNI_TRUE);
}

}  // extern "C"
