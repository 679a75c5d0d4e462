package com.Korvex.Airvane.API;

import java.util.logging.Logger;

/** The logger of the Java classes; held here so that its configuration is not lost to the collector. */
final class ApiLog {
    static final String NAME = "com.Korvex.Airvane.API";
    static final Logger LOGGER = Logger.getLogger(NAME);

    private ApiLog() {
    }
}
