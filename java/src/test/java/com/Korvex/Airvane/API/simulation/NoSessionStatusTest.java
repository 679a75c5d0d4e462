package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.util.LinkedHashMap;
import java.util.Map;
import java.util.function.ToIntFunction;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * Requests made through the natives while no session is open: the simulated service refuses them with
 * its status 15, and the plain stand-in (simulation off) answers 0 as ever.
 */
class NoSessionStatusTest {
    private static final int NO_SESSION = 15;

    /** Requests of each kind of native: a handle, texts, none, an out-parameter. */
    private static Map<String, ToIntFunction<eWirelessAPI>> requests() {
        Map<String, ToIntFunction<eWirelessAPI>> requests = new LinkedHashMap<>();
        requests.put("eGetSignalStrength", api -> api.eGetSignalStrength(new eInterfaceHandle(1001)));
        requests.put("eLogon", api -> api.eLogon("dispatcher", "secret", "", ""));
        requests.put("eGetConnectionInfo", eWirelessAPI::eGetConnectionInfo);
        requests.put("eOpenInterface", api -> api.eOpenInterface("FieldNet", "Radio1", new eInterfaceHandle(0)));
        return requests;
    }

    private static void assertEveryRequestGets(int expected, eWirelessAPI api, String when) {
        requests().forEach((name, request) -> assertEquals(expected, request.applyAsInt(api), name + " " + when));
    }

    @BeforeEach
    void needsTheSimulation() {
        TestLibraries.requireSimulation();
    }

    @AfterEach
    void leaveTheServicePlain() {
        Simulation.off();
    }

    @Test
    void beforeTheOpenAndAfterTheCloseRequestsHaveNoSession() {
        eWirelessAPI api = new eWirelessAPI();
        Simulation.useBuiltIn(1);
        assertEveryRequestGets(NO_SESSION, api, "before eOpenApi");

        assertEquals(0, api.eOpenApi());
        assertEquals(0, api.eLogon("dispatcher", "secret", "", ""), "in the session the service answers");
        assertEquals(0, api.eCloseApi());
        assertEveryRequestGets(NO_SESSION, api, "after eCloseApi");

        Simulation.off();
        assertEveryRequestGets(0, api, "with the simulation off");
    }
}
