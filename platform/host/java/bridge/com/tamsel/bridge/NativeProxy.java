package com.tamsel.bridge;

import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The invocation handler of the module's proxies: every call of an interface method goes to
 * the module's native handler with the method name and the arguments, on the caller's thread.
 */
public final class NativeProxy implements InvocationHandler {
    private static final Object[] NO_ARGUMENTS = new Object[0];

    private final long handle;
    private final Class<?> iface;

    private NativeProxy(long handle, Class<?> iface) {
        this.handle = handle;
        this.iface = iface;
    }

    /** A proxy of the named interface whose calls reach the native handler with this number. */
    public static Object create(long handle, String interfaceName) throws ClassNotFoundException {
        Class<?> iface = Class.forName(interfaceName, false, ClassLoader.getSystemClassLoader());
        if (!iface.isInterface()) {
            throw new IllegalArgumentException(interfaceName + " is not an interface");
        }
        return Proxy.newProxyInstance(iface.getClassLoader(), new Class<?>[] {iface}, new NativeProxy(handle, iface));
    }

    @Override
    public Object invoke(Object proxy, Method method, Object[] args) {
        if (method.getDeclaringClass() == Object.class) {
            switch (method.getName()) {
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "equals":
                    return proxy == args[0];
                default:
                    return "proxy of " + iface.getName();
            }
        }
        invokeNative(handle, method.getName(), args == null ? NO_ARGUMENTS : args);
        return zeroOf(method.getReturnType());
    }

    private static Object zeroOf(Class<?> type) {
        if (type == boolean.class) return Boolean.FALSE;
        if (type == int.class) return 0;
        if (type == long.class) return 0L;
        if (type == float.class) return 0.0f;
        if (type == double.class) return 0.0;
        if (type == short.class) return (short) 0;
        if (type == byte.class) return (byte) 0;
        if (type == char.class) return (char) 0;
        return null;
    }

    private static native void invokeNative(long handle, String method, Object[] args);
}
