package com.tamsel.testhost;

/** The lightest host method, for measuring the bridge itself. */
public final class Echo {
    public String echo(String text) { return text; }
}
