// Checks the native bridge through real JNI: loads libvarnelle, drives it
// with the test hook, and looks at what arrives in rv.utils.RVUtils.
// Arguments: the writable folder for the library, then "full" (the whole
// host class) or "missing" (a host class without its three methods).
package rv.test;

import java.util.ArrayList;
import java.util.List;
import rv.utils.RVUtils;

public final class BridgeTest {
    private static int failures = 0;

    private BridgeTest() {}

    private static void check(boolean condition, String what) {
        System.out.println((condition ? "ok   " : "FAIL ") + what);
        if (!condition) failures++;
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected <" + expected + ">, got <" + actual + ">)");
    }

    private static List<RVUtils.Call> callsWithCode(int action) {
        List<RVUtils.Call> found = new ArrayList<>();
        for (RVUtils.Call call : RVUtils.calls) {
            if (call.action == action) found.add(call);
        }
        return found;
    }

    private static RVUtils.Call lastCall() {
        return RVUtils.calls.isEmpty() ? null : RVUtils.calls.get(RVUtils.calls.size() - 1);
    }

    private static void splashHandsOverAfter3000Millis() {
        check(BridgeTestHook.isSplashRunning(), "the splash runs first");
        BridgeTestHook.stepFrames(29, 100);
        check(callsWithCode(14).isEmpty(), "no action 14 before 3000 ms");
        BridgeTestHook.stepFrames(2, 100);
        List<RVUtils.Call> handOver = callsWithCode(14);
        check(handOver.size() == 1, "action 14 once after 3000 ms");
        if (handOver.size() == 1) {
            checkEquals("void", handOver.get(0).kind, "action 14 is a send");
            checkEquals("", handOver.get(0).argument, "action 14 has an empty argument");
        }
        BridgeTestHook.stepFrames(1, 16);
        check(!BridgeTestHook.isSplashRunning(), "the next scene replaced the splash");
    }

    private static void outgoingCallsArriveWithCodesTagsAndTexts() {
        BridgeTestHook.openURL("market://details?id=x");
        RVUtils.Call call = lastCall();
        check(call != null && call.kind.equals("void") && call.action == 1, "openURL is a send with code 1");
        checkEquals("market://details?id=x", call == null ? null : call.argument, "openURL text");

        BridgeTestHook.sendEMail("a@b.c", "Hi", "Body", "");
        checkEquals("a@b.c|Hi|Body|", lastCall().argument, "sendEMail text");

        BridgeTestHook.openURL("caf\u00e9 \u20ac \ud83d\udc85");
        checkEquals("caf\u00e9 \u20ac \ud83d\udc85", lastCall().argument, "non-ASCII text survives the bridge");

        BridgeTestHook.showMessageYesNo("Title|Question", 42);
        call = lastCall();
        check(call.kind.equals("callback") && call.action == 3 && call.tag == 42,
              "showMessageYesNo is a reply with code 3 and tag 42");
        checkEquals("Title|Question", call.argument, "showMessageYesNo text");

        RVUtils.answers.put(33, "Android-phone");
        checkEquals("Android-phone", BridgeTestHook.getDeviceType(), "getDeviceType reads the answer of 33");
        checkEquals("retstring", lastCall().kind, "getDeviceType asks");
    }

    private static void answersReachTheirHandlerOnTheNextFrame() {
        BridgeTestHook.showMessageYesNo("Sure?", 7);
        RVUtils.cppcallback(7, "Yes", 3);
        checkEquals("", BridgeTestHook.deliveredAnswers(), "nothing is delivered inside the host call");
        BridgeTestHook.stepFrames(1, 16);
        checkEquals("7:Yes", BridgeTestHook.deliveredAnswers(), "the answer is delivered on the next frame");

        RVUtils.cppcallback(8, "first", 3);
        RVUtils.cppcallback(9, "second", 3);
        BridgeTestHook.stepFrames(2, 16);
        checkEquals("7:Yes;9:second", BridgeTestHook.deliveredAnswers(), "two answers in a frame: the newest");

        BridgeTestHook.showMessage("Hello");
        RVUtils.cppcallback(-1, "OK", 7);
        BridgeTestHook.stepFrames(2, 16);
        checkEquals("7:Yes;9:second", BridgeTestHook.deliveredAnswers(), "showMessage has no handler");
    }

    private static void hostNoticesAreHandledByTheLibrary() {
        BridgeTestHook.addUnusedTexture("unused");
        BridgeTestHook.stepFrames(1, 16);
        checkEquals(1, BridgeTestHook.textureCount(), "one unused texture");
        String audioBefore = BridgeTestHook.audioCalls();
        RVUtils.cppcallback(15, "ignored", 54);
        checkEquals(0, BridgeTestHook.textureCount(), "tag 15 removes unused textures");
        checkEquals(audioBefore, BridgeTestHook.audioCalls(), "tag 15 does nothing else, even with action 54");

        BridgeTestHook.showMessageYesNo("Sure?", 5);
        RVUtils.cppcallback(5, "Y", 3);
        RVUtils.cppcallback(0, "", 54);
        RVUtils.cppcallback(0, "", 55);
        String audio = BridgeTestHook.audioCalls();
        check(audio.contains("pauseBackgroundMusic()") && audio.contains("pauseAllEffects()"), "54 pauses: " + audio);
        check(audio.contains("resumeBackgroundMusic()") && audio.contains("resumeAllEffects()"), "55 resumes");
        BridgeTestHook.stepFrames(1, 16);
        check(BridgeTestHook.deliveredAnswers().endsWith(";5:Y"), "54 and 55 never reach the handler, the answer does");

        BridgeTestHook.observeNotification("photo");
        RVUtils.cppcallback(0, "photo,/a,b.png", 56);
        RVUtils.cppcallback(0, "photo", 56);
        RVUtils.cppcallback(0, ",photo", 56);
        checkEquals("photo:/a,b.png", BridgeTestHook.notifications(), "56 posts the name with the rest as payload");

        checkEquals("0", RVUtils.javaActionRetString(39), "39 is 0 while ads are on");
        BridgeTestHook.setAdsDisabled(true);
        checkEquals("1", RVUtils.javaActionRetString(39), "39 is 1 when ads are switched off");
        checkEquals("", RVUtils.javaActionRetString(40), "other questions answer empty");
    }

    private static void missingHostMethodsAreSurvived() {
        BridgeTestHook.openURL("market://x");
        BridgeTestHook.showMessageYesNo("Sure?", 3);
        checkEquals("", BridgeTestHook.callRetString(33, ""), "a missing ask method answers empty");
        check(RVUtils.calls.isEmpty(), "nothing was recorded");
        RVUtils.cppcallback(3, "Y", 3);
        BridgeTestHook.stepFrames(1, 16);
        checkEquals("3:Y", BridgeTestHook.deliveredAnswers(), "the handler was set although the method is missing");
    }

    public static void main(String[] args) {
        if (args.length < 2) {
            System.err.println("usage: BridgeTest <writable folder> full|missing");
            System.exit(2);
        }
        new java.io.File(args[0]).mkdirs();
        System.loadLibrary("varnelle");
        BridgeTestHook.begin(768, 1024, args[0]);
        if (args[1].equals("missing")) {
            missingHostMethodsAreSurvived();
        } else {
            splashHandsOverAfter3000Millis();
            outgoingCallsArriveWithCodesTagsAndTexts();
            answersReachTheirHandlerOnTheNextFrame();
            hostNoticesAreHandledByTheLibrary();
        }
        BridgeTestHook.end();
        System.out.println(failures == 0 ? "all checks passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
