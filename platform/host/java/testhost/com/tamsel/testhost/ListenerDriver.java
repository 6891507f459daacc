package com.tamsel.testhost;

import com.tamsel.app.unity.AndroidJavaProxyListener;
import java.lang.reflect.Method;
import java.util.ArrayList;
import java.util.List;

/**
 * Calls the module's listener from threads of the test host, as the app's threads do.
 * A script has one call a line: the method name and its arguments, separated by tabs;
 * the argument text "(null)" is a null String.
 */
public final class ListenerDriver {
    private final List<Thread> running = new ArrayList<>();
    private final List<Throwable> failures = new ArrayList<>();

    /** Runs the script on one new thread against the listener the host was given, and waits. */
    public String fireRegistered(String script) throws InterruptedException {
        return fire(TestHost.listener(), script);
    }

    /** Runs the script on one new thread against this listener, and waits. */
    public String fire(AndroidJavaProxyListener listener, String script) throws InterruptedException {
        start(1, () -> runScript(listener, script));
        return await();
    }

    /**
     * Starts `threads` threads that each call findSelfFocus(t * 1000000 + i) for i from 0 to
     * calls - 1; await() waits for them.
     */
    public void flood(AndroidJavaProxyListener listener, int threads, int calls) {
        for (int t = 0; t < threads; ++t) {
            final long base = t * 1000000L;
            start(1, () -> {
                for (int i = 0; i < calls; ++i) listener.findSelfFocus(base + i);
            });
        }
    }

    public void floodRegistered(int threads, int calls) { flood(TestHost.listener(), threads, calls); }

    /** Waits for the started threads; "" when all ended well, else the first failure. */
    public String await() throws InterruptedException {
        List<Thread> threads;
        synchronized (this) {
            threads = new ArrayList<>(running);
            running.clear();
        }
        for (Thread t : threads) t.join();
        synchronized (this) {
            String result = failures.isEmpty() ? "" : failures.get(0).toString();
            failures.clear();
            return result;
        }
    }

    private void start(int count, Runnable body) {
        for (int i = 0; i < count; ++i) {
            Thread t = new Thread(() -> {
                try {
                    body.run();
                } catch (Throwable e) {
                    synchronized (this) {
                        failures.add(e);
                    }
                }
            }, "test-host-callbacks");
            synchronized (this) {
                running.add(t);
            }
            t.start();
        }
    }

    private static void runScript(AndroidJavaProxyListener listener, String script) {
        if (listener == null) throw new IllegalStateException("no listener");
        for (String line : script.split("\n")) {
            if (line.isEmpty()) continue;
            String[] fields = line.split("\t", -1);
            Method method = find(fields[0]);
            Class<?>[] types = method.getParameterTypes();
            if (types.length != fields.length - 1) {
                throw new IllegalArgumentException(fields[0] + " takes " + types.length + " arguments");
            }
            Object[] args = new Object[types.length];
            for (int i = 0; i < types.length; ++i) args[i] = parse(types[i], fields[i + 1]);
            try {
                method.invoke(listener, args);
            } catch (java.lang.reflect.InvocationTargetException e) {
                throw new RuntimeException(e.getCause());
            } catch (IllegalAccessException e) {
                throw new RuntimeException(e);
            }
        }
    }

    private static Method find(String name) {
        for (Method m : AndroidJavaProxyListener.class.getMethods()) {
            if (m.getName().equals(name)) return m;
        }
        throw new IllegalArgumentException("the listener has no method " + name);
    }

    private static Object parse(Class<?> type, String text) {
        if (type == int.class) return Integer.parseInt(text);
        if (type == long.class) return Long.parseLong(text);
        if (type == float.class) return Float.parseFloat(text);
        if (type == boolean.class) return Boolean.parseBoolean(text);
        return "(null)".equals(text) ? null : text;
    }
}
