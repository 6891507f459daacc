package com.tamsel.testhost;

/**
 * What a test tells the test host through the bridge: answers and exceptions of host methods
 * (by method name), constructors that fail, and the calls recorded so far.
 */
public final class HostScript {
    public void answer(String method, String value) { TestHost.answer(method, value); }
    public void answerInt(String method, int value) { TestHost.answer(method, value); }
    public void answerBoolean(String method, boolean value) { TestHost.answer(method, value); }
    public void answerFloat(String method, float value) { TestHost.answer(method, value); }
    /** Every later call of the method throws a new exceptionClass(message). */
    public void fail(String method, String exceptionClass, String message) { TestHost.fail(method, exceptionClass, message); }
    public void failConstruction(String className, boolean fail) { TestHost.failConstruction(className, fail); }
    /** One line per call: signature, a tab, the call text. */
    public String calls() { return TestHost.calls(); }
    /** Forgets the calls, the answers, the failures and the failing constructors. */
    public void clear() { TestHost.clear(); }
    public boolean hasListener() { return TestHost.listener() != null; }
}
