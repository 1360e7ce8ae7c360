// The library's test hook (native): a manual clock, a recording audio
// engine, frame stepping, and what reaches the library's side of the bridge.
package rv.test;

final class BridgeTestHook {
    private BridgeTestHook() {}

    static native void begin(int widthPixels, int heightPixels, String writableFolder);
    static native void end();
    static native void stepFrames(int frames, int millisPerFrame);
    static native boolean isSplashRunning();

    static native void showMessageYesNo(String message, int tag);
    static native void showMessage(String message);
    /** Delivered answers, each "tag:value", joined by ";". */
    static native String deliveredAnswers();

    static native void observeNotification(String name);
    /** Posts of the observed notification, each "name:payload", joined by ";". */
    static native String notifications();

    static native void addUnusedTexture(String key);
    static native int textureCount();
    /** The recorded audio calls, joined by ";". */
    static native String audioCalls();

    static native void openURL(String url);
    static native void sendEMail(String to, String subject, String body, String attachment);
    static native String getDeviceType();
    static native String callRetString(int action, String argument);
    static native void setAdsDisabled(boolean disabled);
}
