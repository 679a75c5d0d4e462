package com.Korvex.Airvane.API.session;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/** What the session tests share: the libraries they need, event records as raw bytes, the ledger check. */
final class SessionHarness {
    /** Waits that only bound a hang; nothing asserts how long anything took. */
    static final int GENEROUS_MILLIS = 60_000;

    static final int NETWORK_IN_RANGE = 279;
    static final int NETWORK_MESSAGE = 275;

    private SessionHarness() {
    }

    /** Skips unless the bridge and the stand-ins' controls are built; then both must load. */
    static void requireBridge() {
        TestLibraries.requireBridge();
    }

    /** An event record: Type and Param1 to Param4 little-endian at offsets 0 to 16, TextLength at 20. */
    static byte[] record(int type, int param1) {
        return ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN).putInt(type).putInt(param1).array();
    }

    /** A record with UTF-16 text (and its terminator) from offset 24. */
    static byte[] recordWithText(int type, int param1, String text) {
        ByteBuffer bytes = ByteBuffer.allocate(24 + 2 * (text.length() + 1)).order(ByteOrder.LITTLE_ENDIAN);
        bytes.putInt(type).putInt(param1).putInt(0).putInt(0).putInt(0).putInt(text.length());
        for (int i = 0; i < text.length(); i++) {
            bytes.putChar(text.charAt(i));
        }
        return bytes.array();
    }

    /** Posts eMsg_NetworkInRange with {@code param1}; the record's id, 0 if the post was refused. */
    static int postInRange(int param1) {
        return ServiceControl.postEvent(1, record(NETWORK_IN_RANGE, param1));
    }

    /** Every posted record was handed back exactly once, and nothing else was. */
    static void assertEveryRecordHandedBackOnce(int expectedPosted) {
        assertTrue(ServiceControl.waitAllFreed(GENEROUS_MILLIS), "records still outstanding");
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(new ServiceLedger(expectedPosted, expectedPosted, 0, 0, 0), ledger);
        assertEquals(0, ServiceControl.damagedRecords());
    }

    /** Waits until {@code thread} has ended (an event thread ends when it detaches). */
    static void assertEnds(Thread thread) throws InterruptedException {
        thread.join(GENEROUS_MILLIS);
        assertFalse(thread.isAlive(), thread + " is still alive");
    }
}
