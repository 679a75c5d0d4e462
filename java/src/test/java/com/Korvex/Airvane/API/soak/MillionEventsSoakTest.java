package com.Korvex.Airvane.API.soak;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.util.List;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * A million events (through the service host a hundred thousand) of random types with random payloads, delivered to a Java listener while three Java
 * threads call natives. In batches, each ended by a marker: every record is handed back exactly once and
 * every event that has a callback reaches the listener once. -Xcheck:jni watches every JNI call meanwhile.
 */
class MillionEventsSoakTest {
    /** Through the service host each post is a round trip to the host: a tenth, in the same batches. */
    private static final int EVENTS = TestLibraries.serviceHost() ? 100_000 : 1_000_000;
    private static final int BATCH = 50_000;
    private static final long SEED = Long.getLong("lumapij.soak.seed", 20261222L);

    private final eWirelessAPI api = new eWirelessAPI();

    @BeforeEach
    void open() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void close() {
        api.eCloseApi();
        ServiceControl.reset();
    }

    @Test
    void everyRecordComesBackOnceWhileNativesRun() throws Exception {
        CountingListener counting = new CountingListener();
        api.addListener(counting.listener);
        // Some listeners throw; the event still reaches the others, and the next one arrives as usual.
        api.setListenerErrorHandler((callback, listener, error) -> { });
        counting.action = (method, arguments) -> {
            if (arguments.length > 0 && arguments[0] instanceof Integer first && (first & 15) == 0) {
                throw new IllegalStateException("a listener failed");
            }
        };
        assertEquals(0, api.eOpenApi());

        SoakRecords records = new SoakRecords(SEED);
        long reachingJava = 0;
        try (NativeCallers callers = new NativeCallers(api, 3, SEED)) {
            for (int posted = 0; posted < EVENTS; ) {
                int count = Math.min(BATCH, EVENTS - posted);
                for (int i = 0; i < count; i++) {
                    SoakRecords.Event event = records.next();
                    assertNotEquals(0, ServiceControl.postEvent(event.wparam(), event.record()),
                            "event " + (posted + i) + " was not posted");
                    if (event.reachesJava()) {
                        reachingJava++;
                    }
                }
                posted += count;
                assertNotEquals(0, ServiceControl.postEvent(1, SoakRecords.marker()));
                assertTrue(counting.awaitMarker(), "the marker after " + posted + " events never came");
                assertTrue(ServiceControl.waitAllFreed((int) CountingListener.GENEROUS_MILLIS));
                ServiceLedger ledger = ServiceControl.ledger();
                assertEquals(new ServiceLedger(count + 1, count + 1, 0, 0, 0), ledger,
                        "after " + posted + " events (seed " + SEED + ")");
                assertEquals(0, ServiceControl.damagedRecords());
                assertEquals(reachingJava, counting.events.get(), "callbacks after " + posted + " events");
                ServiceControl.reset();  // every record is back: the service may let go of them
            }
            assertTrue(callers.fewestCalls() > 0, "every caller made calls while events were delivered");
            List<Throwable> failures = callers.failures();
            assertTrue(failures.isEmpty(), () -> "a native threw: " + failures);
        }
        assertEquals(0, api.eCloseApi());
    }
}
