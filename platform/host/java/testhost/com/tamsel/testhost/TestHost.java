package com.tamsel.testhost;

import com.tamsel.app.unity.AndroidJavaProxyListener;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The shared state of the test host: every call its host classes receive, with its Java
 * signature, and the answers and exceptions scripted for them (HostScript sets them).
 */
public final class TestHost {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Object> answers = new HashMap<>();
    private static final Map<String, String[]> failures = new HashMap<>();
    private static final Set<String> failingConstructors = new HashSet<>();
    private static volatile AndroidJavaProxyListener listener;

    private TestHost() {}

    /** Records one call of a host method and gives its scripted answer (null when none). */
    public static Object call(Class<?> owner, String name, Object... args) {
        Method method = find(owner, name);
        String line = name + descriptor(method) + "\t" + text(name, method.getParameterTypes(), args);
        String[] failure;
        synchronized (TestHost.class) {
            calls.add(line);
            failure = failures.get(name);
            if (failure == null) return answers.get(name);
        }
        throw newException(failure[0], failure[1]);
    }

    /** Called by the constructors of the host classes. */
    public static void constructing(String className) {
        synchronized (TestHost.class) {
            if (!failingConstructors.contains(className)) return;
        }
        throw new IllegalStateException("the test host refuses to make " + className);
    }

    public static boolean bool(Object answer) { return answer != null && (Boolean) answer; }
    public static int integer(Object answer) { return answer == null ? 0 : (Integer) answer; }
    public static float real(Object answer) { return answer == null ? 0.0f : (Float) answer; }

    public static void setListener(AndroidJavaProxyListener registered) { listener = registered; }
    public static AndroidJavaProxyListener listener() { return listener; }

    static synchronized void answer(String method, Object value) {
        failures.remove(method);
        answers.put(method, value);
    }

    static synchronized void fail(String method, String exceptionClass, String message) {
        answers.remove(method);
        failures.put(method, new String[] {exceptionClass, message});
    }

    static synchronized void failConstruction(String className, boolean fail) {
        if (fail) failingConstructors.add(className); else failingConstructors.remove(className);
    }

    static synchronized String calls() { return String.join("\n", calls); }

    static synchronized void clear() {
        calls.clear();
        answers.clear();
        failures.clear();
        failingConstructors.clear();
    }

    private static Method find(Class<?> owner, String name) {
        for (Method m : owner.getMethods()) {
            if (m.getName().equals(name)) return m;
        }
        throw new IllegalStateException(owner.getName() + " has no method " + name);
    }

    static String descriptor(Method method) {
        StringBuilder d = new StringBuilder("(");
        for (Class<?> p : method.getParameterTypes()) d.append(descriptor(p));
        return d.append(')').append(descriptor(method.getReturnType())).toString();
    }

    private static String descriptor(Class<?> type) {
        if (type == void.class) return "V";
        if (type == boolean.class) return "Z";
        if (type == int.class) return "I";
        if (type == long.class) return "J";
        if (type == float.class) return "F";
        if (type.isArray()) return "[" + descriptor(type.getComponentType());
        return "L" + type.getName().replace('.', '/') + ";";
    }

    /** The call as the module's bridge writes it: name(int 3, String "text", int[] [1, 2]). */
    static String text(String name, Class<?>[] types, Object[] args) {
        StringBuilder out = new StringBuilder(name).append('(');
        for (int i = 0; i < types.length; ++i) {
            if (i > 0) out.append(", ");
            out.append(types[i].getSimpleName()).append(' ').append(value(args[i]));
        }
        return out.append(')').toString();
    }

    private static String value(Object arg) {
        if (arg == null) return "null";
        if (arg instanceof String) return quote((String) arg);
        if (arg instanceof int[]) return Arrays.toString((int[]) arg);
        if (Proxy.isProxyClass(arg.getClass())) return "proxy";
        return String.valueOf(arg);
    }

    private static String quote(String s) {
        StringBuilder out = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default: out.append(c);
            }
        }
        return out.append('"').toString();
    }

    private static RuntimeException newException(String className, String message) {
        try {
            Object made = Class.forName(className).getConstructor(String.class).newInstance(message);
            if (made instanceof RuntimeException) return (RuntimeException) made;
            if (made instanceof Error) throw (Error) made;
            return new RuntimeException((Throwable) made);
        } catch (ReflectiveOperationException e) {
            return new IllegalArgumentException("the test host cannot make a " + className, e);
        }
    }
}
