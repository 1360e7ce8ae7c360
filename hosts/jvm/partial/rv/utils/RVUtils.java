// A host class without the three methods the library calls: put before the
// full class on the class path, it shows that a missing host method is
// survived. Same fields and native methods as the full class.
package rv.utils;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

public final class RVUtils {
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
    }

    public static final List<Call> calls = new ArrayList<>();
    public static final Map<Integer, String> answers = new HashMap<>();

    private RVUtils() {}

    public static native void cppcallback(int tag, String value, int action);

    public static native String javaActionRetString(int action);
}
