package com.Korvex.Airvane.API.session;

import static com.Korvex.Airvane.API.session.SessionHarness.GENEROUS_MILLIS;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.IntStream;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/** Events on the real virtual machine: the thread they arrive on, their order, and what they leave behind. */
class EventThreadDeliveryTest {
    private eWirelessAPI api;

    @BeforeEach
    void open() {
        SessionHarness.requireBridge();
        ServiceControl.reset();
        api = new eWirelessAPI();
        assertEquals(0, api.eOpenApi());
    }

    @AfterEach
    void close() {
        if (api != null) {
            api.eCloseApi();
            ServiceControl.reset();
        }
    }

    @Test
    void callbacksArriveOnOneThreadThatIsNotTheCallersInPostingOrder() throws InterruptedException {
        final int count = 1_000;
        List<Integer> values = Collections.synchronizedList(new ArrayList<>());
        Set<Thread> threads = ConcurrentHashMap.newKeySet();
        CountDownLatch all = new CountDownLatch(count);
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                values.add(param1);
                threads.add(Thread.currentThread());
                all.countDown();
            }
        });
        for (int i = 0; i < count; i++) {
            assertNotEquals(0, SessionHarness.postInRange(i));
        }
        assertTrue(all.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "only " + values.size() + " arrived");
        assertEquals(IntStream.range(0, count).boxed().collect(Collectors.toList()), values);
        assertEquals(1, threads.size(), "one event thread");
        Thread eventThread = threads.iterator().next();
        assertNotSame(Thread.currentThread(), eventThread);
        SessionHarness.assertEveryRecordHandedBackOnce(count);

        assertEquals(0, api.eCloseApi());
        SessionHarness.assertEnds(eventThread);
    }

    /** A burst that the service posts in one go (one control call) arrives whole, each record back once. */
    @Test
    void aBurstPostedAtOnceArrivesWholeAndEveryRecordComesBack() throws InterruptedException {
        final int count = 5_000;
        CountDownLatch all = new CountDownLatch(count);
        List<Integer> values = Collections.synchronizedList(new ArrayList<>());
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                values.add(param1);
                all.countDown();
            }
        });
        assertEquals(count, ServiceControl.postEvents(1, SessionHarness.record(SessionHarness.NETWORK_IN_RANGE, 77), count));
        assertTrue(all.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "only " + values.size() + " arrived");
        assertEquals(Collections.nCopies(count, 77), values);
        SessionHarness.assertEveryRecordHandedBackOnce(count);
        assertEquals(0, api.eCloseApi());
        assertEquals(0, ServiceControl.postEvents(1, SessionHarness.record(SessionHarness.NETWORK_IN_RANGE, 77), 3),
                "no session, no record");
    }

    /**
     * Every dispatch frees its local references. Texts that the bridge made for events would stay
     * reachable through any reference it kept; after 100,000 events all of them can be collected.
     * (-Xcheck:jni also reports a thread whose local references outgrow their frame.)
     */
    @Test
    void aHundredThousandEventsLeaveTheEventThreadsLocalReferencesBounded() throws InterruptedException {
        final int count = 100_000;
        final int textEvery = 100;
        final int outstanding = 1_000;  // far below the limit of a window's message queue
        Semaphore room = new Semaphore(outstanding);
        List<WeakReference<String>> texts = Collections.synchronizedList(new ArrayList<>());
        List<Integer> order = Collections.synchronizedList(new ArrayList<>());
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                order.add(param1);
                room.release();
            }

            @Override
            public void onNetworkMessage(int param1, String text) {
                texts.add(new WeakReference<>(text));
                order.add(param1);
                room.release();
            }
        });
        for (int i = 0; i < count; i++) {
            assertTrue(room.tryAcquire(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the event thread stopped at " + i);
            byte[] record = i % textEvery == 0
                    ? SessionHarness.recordWithText(SessionHarness.NETWORK_MESSAGE, i, "text of event " + i)
                    : SessionHarness.record(SessionHarness.NETWORK_IN_RANGE, i);
            assertNotEquals(0, ServiceControl.postEvent(1, record));
        }
        assertTrue(room.tryAcquire(outstanding, GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "events missing");
        assertEquals(count, order.size());
        for (int i = 0; i < count; i++) {
            if (order.get(i) != i) {
                assertEquals(i, order.get(i), "event order");
            }
        }
        SessionHarness.assertEveryRecordHandedBackOnce(count);
        assertEquals(count / textEvery, texts.size());

        int left = texts.size();
        for (int attempt = 0; attempt < 50 && left > 0; attempt++) {
            System.gc();
            Thread.sleep(20);
            left = (int) texts.stream().filter(text -> text.get() != null).count();
        }
        assertEquals(0, left, "texts still reachable after the events were dispatched");
    }
}
