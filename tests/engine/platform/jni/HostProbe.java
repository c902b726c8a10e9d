/** Static methods for the JNI back end's test to call, one of each kind it can call. */
public final class HostProbe {
    private HostProbe() {}

    /** The text back, as Java received it. */
    public static String echo(String text) {
        return text;
    }

    /** The UTF-16 units of the text, as four hex digits each, joined by blanks. */
    public static String units(String text) {
        StringBuilder units = new StringBuilder();
        for (int i = 0; i < text.length(); ++i) {
            units.append(i == 0 ? "" : " ").append(String.format("%04x", (int) text.charAt(i)));
        }
        return units.toString();
    }

    public static String none() {
        return null;
    }

    public static int sum(int a, int b) {
        return a + b;
    }

    public static boolean and(boolean a, boolean b) {
        return a && b;
    }

    public static float half(float value) {
        return value / 2;
    }

    public static int fail() {
        throw new IllegalStateException("the probe fails, as asked");
    }

    /** The JVM's live threads, to see that a native thread is detached when it ends. */
    public static int threads() {
        return Thread.getAllStackTraces().size();
    }
}
