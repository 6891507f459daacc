package com.tamsel.app.unity;

import com.tamsel.testhost.TestHost;

/** The test host's environment object: scripted answers, every call recorded. */
public class EnvConfig {
    public EnvConfig() { TestHost.constructing(EnvConfig.class.getName()); }

    public boolean isTest() { return TestHost.bool(call("isTest")); }
    public String getChannelEnv() { return (String) call("getChannelEnv"); }
    public int getLangEnv() { return TestHost.integer(call("getLangEnv")); }
    public String getSupportedLangs() { return (String) call("getSupportedLangs"); }

    private static Object call(String name, Object... args) { return TestHost.call(EnvConfig.class, name, args); }
}
