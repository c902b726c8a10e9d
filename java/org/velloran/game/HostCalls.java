package org.velloran.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * What the game asked of the host: every call of a static method of the host classes, in
 * order, with its arguments and the thread it came on. A test can also make one method
 * throw, as a host whose service fails would.
 */
public final class HostCalls {
    /** One call, named "Class.method". */
    public static final class Call {
        public final String name;
        public final List<Object> arguments;
        public final Thread thread;

        Call(String name, Object[] arguments, Thread thread) {
            this.name = name;
            this.arguments = Collections.unmodifiableList(Arrays.asList(arguments));
            this.thread = thread;
        }

        @Override
        public String toString() {
            StringBuilder text = new StringBuilder(name).append('(');
            for (int i = 0; i < arguments.size(); ++i) {
                Object argument = arguments.get(i);
                text.append(i == 0 ? "" : ", ");
                text.append(argument instanceof String ? "\"" + argument + "\"" : argument);
            }
            return text.append(')').toString();
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static final List<Call> history = new ArrayList<>();
    private static String failing;

    private HostCalls() {}

    /** Notes a call; throws when the method was made to fail. */
    static synchronized void record(String name, Object... arguments) {
        Call call = new Call(name, arguments, Thread.currentThread());
        calls.add(call);
        history.add(call);
        if (name.equals(failing)) {
            failing = null;
            throw new IllegalStateException(name + " failed, as the test asked");
        }
    }

    /** The calls since the last take, which are then forgotten. */
    public static synchronized List<Call> take() {
        List<Call> taken = new ArrayList<>(calls);
        calls.clear();
        return taken;
    }

    /** The calls since the last take, which are kept. */
    public static synchronized List<Call> peek() {
        return new ArrayList<>(calls);
    }

    /** Every call so far, taken or not. */
    public static synchronized List<Call> history() {
        return new ArrayList<>(history);
    }

    /** Makes the next call of the method ("Class.method") throw. */
    public static synchronized void failNext(String name) {
        failing = name;
    }
}
