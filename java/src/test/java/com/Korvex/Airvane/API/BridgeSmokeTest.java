package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.TestLibraries;

import org.junit.jupiter.api.Test;

/** The native library loads into a real JVM and opens and closes a session with the stand-in service. */
class BridgeSmokeTest {

    @Test
    void theApiOpensAndCloses() {
        TestLibraries.assumeBuilt("lumapij");
        eWirelessAPI.requireLibrary();  // built, so it must load
        boolean controlled = TestLibraries.file("lumapictl").isFile();
        if (controlled) {
            ServiceControl.load();
            ServiceControl.reset();
        }

        eWirelessAPI api = new eWirelessAPI();
        assertEquals(0, api.eOpenApi());
        if (controlled) {
            assertEquals(1, ServiceControl.countCalls("eOpenApi"));
            assertNotEquals(0, ServiceControl.eventWindow(), "the service was given the event window");
            assertEquals(713, ServiceControl.openValue());
        }

        assertEquals(0, api.eCloseApi());
        if (controlled) {
            assertEquals(1, ServiceControl.countCalls("eCloseApi"));
            assertEquals(0, ServiceControl.eventWindow(), "the session is closed");
            ServiceControl.reset();
        }
    }
}
