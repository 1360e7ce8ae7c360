// The JVM host's side of the bridge, for the bridge test: the three static
// methods the library calls record every call, and "ask" actions are answered
// from a table the test fills. The two native methods are the library's
// incoming entry points. Everything runs on the thread that steps the frames.
package rv.utils;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class RVUtils {
    /** One call from the library: its kind ("void", "callback" or "retstring"), code, tag and text. */
    public static final class Call {
        public final String kind;
        public final int action;
        public final int tag;
        public final String argument;

        Call(String kind, int action, int tag, String argument) {
            this.kind = kind;
            this.action = action;
            this.tag = tag;
            this.argument = argument;
        }

        @Override
        public String toString() {
            return kind + "(" + action + ", " + tag + ", \"" + argument + "\")";
        }
    }

    /** Every call in order of arrival. */
    public static final List<Call> calls = new ArrayList<>();
    /** Answers of "ask" actions by code; a missing code answers "". */
    public static final Map<Integer, String> answers = new HashMap<>();

    private RVUtils() {}

    public static void cpp_actionvoid(int action, String argument) {
        calls.add(new Call("void", action, -1, argument));
    }

    public static void cpp_actionvoid_callback(int action, int tag, String argument) {
        calls.add(new Call("callback", action, tag, argument));
    }

    public static String cpp_action_retstring(int action, String argument) {
        calls.add(new Call("retstring", action, -1, argument));
        return answers.getOrDefault(action, "");
    }

    /** The host's late answer to a callback-bearing call, or a host notice (tag 15, actions 54 to 56). */
    public static native void cppcallback(int tag, String value, int action);

    /** The host's question to the library (39: "1" when ads are switched off). */
    public static native String javaActionRetString(int action);
}
