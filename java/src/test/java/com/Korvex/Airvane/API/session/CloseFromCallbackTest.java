package com.Korvex.Airvane.API.session;

import static com.Korvex.Airvane.API.session.SessionHarness.GENEROUS_MILLIS;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.atomic.AtomicReference;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** A listener that ends the session from the event thread, and one that starts a new one from there. */
class CloseFromCallbackTest {
    private final eWirelessAPI api = new eWirelessAPI();
    private final List<Integer> seen = Collections.synchronizedList(new ArrayList<>());

    @BeforeEach
    void open() {
        SessionHarness.requireBridge();
        ServiceControl.reset();
        assertEquals(0, api.eOpenApi());
    }

    @AfterEach
    void close() {
        api.eCloseApi();
        ServiceControl.reset();
    }

    /** Posts events 1 to {@code count} and only then lets the listener act on event 1. */
    private void postHeldBack(CountDownLatch posted, int count) {
        for (int i = 1; i <= count; i++) {
            assertNotEquals(0, SessionHarness.postInRange(i));
        }
        posted.countDown();
    }

    private static void await(CountDownLatch latch) {
        try {
            latch.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    @Test
    void aListenerClosesTheSessionAndTheEventsBehindItAreHandedBack() throws InterruptedException {
        CountDownLatch posted = new CountDownLatch(1);
        CountDownLatch closed = new CountDownLatch(1);
        AtomicInteger status = new AtomicInteger(-100);
        AtomicReference<Thread> eventThread = new AtomicReference<>();
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                seen.add(param1);
                if (param1 == 1) {
                    eventThread.set(Thread.currentThread());
                    await(posted);
                    status.set(api.eCloseApi());
                    closed.countDown();
                }
            }
        });
        postHeldBack(posted, 5);
        assertTrue(closed.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the close from the listener hung");
        assertEquals(0, status.get());
        SessionHarness.assertEnds(eventThread.get());
        assertEquals(List.of(1), seen);
        assertEquals(1, ServiceControl.countCalls("eCloseApi"));
        SessionHarness.assertEveryRecordHandedBackOnce(5);
        assertEquals(0, SessionHarness.postInRange(6), "closed: the service has no window");
        assertEquals(0, api.eCloseApi());
        assertEquals(1, ServiceControl.countCalls("eCloseApi"));
    }

    @Test
    void aListenerThatClosesAndReopensStartsASessionWithAThreadOfItsOwn() throws InterruptedException {
        CountDownLatch posted = new CountDownLatch(1);
        CountDownLatch reopened = new CountDownLatch(1);
        CountDownLatch newEvent = new CountDownLatch(1);
        AtomicInteger status = new AtomicInteger(-100);
        List<Thread> threads = Collections.synchronizedList(new ArrayList<>());
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                seen.add(param1);
                threads.add(Thread.currentThread());
                if (param1 == 1) {
                    await(posted);
                    api.eCloseApi();
                    status.set(api.eOpenApi());
                    reopened.countDown();
                } else if (param1 == 10) {
                    newEvent.countDown();
                }
            }
        });
        postHeldBack(posted, 3);
        assertTrue(reopened.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the reopen from the listener hung");
        assertEquals(0, status.get());
        SessionHarness.assertEnds(threads.get(0));

        assertNotEquals(0, SessionHarness.postInRange(10));
        assertTrue(newEvent.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the new session delivered nothing");
        assertEquals(List.of(1, 10), seen, "events 2 and 3 belonged to the closed session");
        assertNotSame(threads.get(0), threads.get(1));
        SessionHarness.assertEveryRecordHandedBackOnce(4);

        assertEquals(0, api.eCloseApi());
        SessionHarness.assertEnds(threads.get(1));
        assertEquals(2, ServiceControl.countCalls("eOpenApi"));
        assertEquals(2, ServiceControl.countCalls("eCloseApi"));
    }
}
