package com.Korvex.Airvane.API.session;

import static com.Korvex.Airvane.API.session.SessionHarness.GENEROUS_MILLIS;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** One session in the process at a time: a second API object is told that its open did not happen. */
class SecondApiObjectTest {
    /** The bridge's status for an open while another object's session is open. */
    private static final int OPEN_FOR_OTHER_OBJECT = -8;

    private final List<String> heard = new CopyOnWriteArrayList<>();

    @BeforeEach
    void standIns() {
        SessionHarness.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void leaveNothingSet() {
        ServiceControl.reset();
    }

    private eWirelessAPI api(String name) {
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                heard.add(name + param1);
            }
        });
        return api;
    }

    private void deliver(int value) {
        int before = heard.size();
        assertNotEquals(0, SessionHarness.postInRange(value));
        assertTrue(ServiceControl.waitAllFreed(GENEROUS_MILLIS));
        assertEquals(before + 1, heard.size(), "heard " + heard);
    }

    @Test
    void aSecondObjectsOpenFailsUntilTheFirstCloses() {
        eWirelessAPI first = api("first:");
        eWirelessAPI second = api("second:");
        assertEquals(0, first.eOpenApi());
        assertEquals(OPEN_FOR_OTHER_OBJECT, second.eOpenApi());
        assertEquals(0, first.eOpenApi(), "the owner's open changes nothing");
        deliver(1);
        assertEquals(List.of("first:1"), heard);
        assertEquals(1, ServiceControl.countCalls("eOpenApi"));

        assertEquals(0, first.eCloseApi());
        assertEquals(0, second.eOpenApi());
        deliver(2);
        assertEquals(List.of("first:1", "second:2"), heard);
        assertEquals(0, second.eCloseApi());
        SessionHarness.assertEveryRecordHandedBackOnce(2);
    }
}
