package com.Korvex.Airvane.API.soak;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicInteger;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * A listener that blocks while the session is closed: the close returns without waiting for it, the events
 * queued behind it are handed back without reaching Java, and an eOpenApi made from another thread
 * meanwhile opens a session that works once the listener is let go.
 */
class BlockingCallbackCloseTest {
    private static final int ROUNDS = 20;
    private static final int QUEUED_BEHIND = 8;

    private eWirelessAPI next;

    @BeforeEach
    void reset() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void closeWhatIsOpen() {
        if (next != null) {
            next.eCloseApi();
        }
        ServiceControl.reset();
    }

    @Test
    void closeDoesNotWaitForABlockedListener() throws Exception {
        for (int round = 0; round < ROUNDS; round++) {
            eWirelessAPI api = new eWirelessAPI();
            CountDownLatch entered = new CountDownLatch(1);
            CountDownLatch gate = new CountDownLatch(1);
            AtomicBoolean returned = new AtomicBoolean();
            AtomicInteger later = new AtomicInteger();
            CountingListener blocking = new CountingListener();
            blocking.action = (method, arguments) -> {
                if ((Integer) arguments[0] != 1) {
                    later.incrementAndGet();
                    return;
                }
                entered.countDown();
                try {
                    gate.await(CountingListener.GENEROUS_MILLIS, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
                returned.set(true);
            };
            api.addListener(blocking.listener);
            assertEquals(0, api.eOpenApi());
            for (int i = 1; i <= 1 + QUEUED_BEHIND; i++) {
                assertNotEquals(0, ServiceControl.postEvent(1, SoakRecords.inRange(i)));
            }
            assertTrue(entered.await(CountingListener.GENEROUS_MILLIS, TimeUnit.MILLISECONDS));

            assertEquals(0, api.eCloseApi());  // returns while the listener still blocks
            assertFalse(returned.get(), "the close waited for the listener");

            // A new session, asked for from another thread while the old listener still blocks.
            next = new eWirelessAPI();
            CountingListener counting = new CountingListener();
            next.addListener(counting.listener);
            AtomicInteger opened = new AtomicInteger(-100);
            Thread opener = new Thread(() -> opened.set(next.eOpenApi()), "opener");
            opener.start();
            gate.countDown();
            opener.join(CountingListener.GENEROUS_MILLIS);
            assertFalse(opener.isAlive(), "the new session never opened");
            assertEquals(0, opened.get());
            assertEquals(0, later.get(), "events queued behind the close reached Java");

            assertNotEquals(0, ServiceControl.postEvent(1, SoakRecords.marker()));
            assertTrue(counting.awaitMarker(), "round " + round + ": the new session delivered nothing");
            assertEquals(0, next.eCloseApi());
            assertTrue(ServiceControl.waitAllFreed((int) CountingListener.GENEROUS_MILLIS));
            ServiceLedger ledger = ServiceControl.ledger();
            assertEquals(new ServiceLedger(2 + QUEUED_BEHIND, 2 + QUEUED_BEHIND, 0, 0, 0), ledger, "round " + round);
            ServiceControl.reset();
        }
    }
}
