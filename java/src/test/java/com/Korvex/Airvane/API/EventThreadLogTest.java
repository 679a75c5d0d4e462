package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.LogCapture;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import java.util.logging.Level;
import java.util.logging.LogRecord;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A listener that throws on the real event thread: the failure reaches java.util.logging, and delivery goes on. */
class EventThreadLogTest {
    private static final long GENEROUS_MILLIS = 60_000;
    private static final int NETWORK_IN_RANGE = 279;

    @BeforeEach
    void reset() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void resetAfter() {
        ServiceControl.reset();
    }

    private static byte[] inRange(int param1) {
        return ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN).putInt(NETWORK_IN_RANGE).putInt(param1).array();
    }

    @Test
    void aListenerThatThrowsOnTheEventThreadIsLoggedThere() throws Exception {
        RuntimeException bug = new IllegalStateException("in-range listener bug");
        AtomicLong eventThread = new AtomicLong(-1);
        CountDownLatch second = new CountDownLatch(1);
        eWirelessListener throwing = new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                eventThread.set(Thread.currentThread().getId());
                if (param1 == 1) {
                    throw bug;
                }
                second.countDown();
            }
        };

        List<LogRecord> records;
        try (LogCapture log = new LogCapture(); eWirelessAPI api = new eWirelessAPI()) {
            api.addListener(throwing);
            assertEquals(0, api.eOpenApi());
            assertNotEquals(0, ServiceControl.postEvent(1, inRange(1)));
            assertNotEquals(0, ServiceControl.postEvent(1, inRange(2)));
            assertTrue(second.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the event after the failure never came");
            records = log.await(1, GENEROUS_MILLIS);
        }

        assertEquals(1, records.size(), "log records");
        LogRecord record = records.get(0);
        assertEquals(Level.WARNING, record.getLevel());
        assertSame(bug, record.getThrown());
        assertTrue(record.getMessage().contains("failed in fire_eMsg_NetworkInRange"), record.getMessage());
        assertNotEquals(Thread.currentThread().getId(), eventThread.get(), "the listener ran on the caller's thread");
        assertEquals(eventThread.get(), record.getLongThreadID(), "logged on the event thread");
    }
}
