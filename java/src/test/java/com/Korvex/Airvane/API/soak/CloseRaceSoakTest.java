package com.Korvex.Airvane.API.soak;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;
import java.util.SplittableRandom;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;

/**
 * eCloseApi racing dispatches, thousands of times, each close followed right away by the next eOpenApi,
 * while another thread keeps posting random events: from the test thread while events are dispatched,
 * from inside a listener, and from inside a listener that opens again at once. Every record comes back
 * exactly once, and every session's object can be collected once it is closed, so no global reference
 * is left behind.
 */
class CloseRaceSoakTest {
    private static final int CYCLES = 2000;
    private static final long SEED = Long.getLong("lumapij.soak.seed", 20261222L);

    private enum CloseFrom { OTHER_THREAD, LISTENER, LISTENER_THEN_REOPEN }

    /**
     * Posts and the records they made. A post and the service's eCloseApi exclude each other, so whatever a
     * post put into a window is queued there before the close returns: every record comes back exactly once.
     */
    private static final class PostLog {
        private final ConcurrentLinkedQueue<Integer> posted = new ConcurrentLinkedQueue<>();

        boolean post(long wparam, byte[] record) {
            int id = ServiceControl.postEvent(wparam, record);
            if (id == 0) {
                return false;
            }
            posted.add(id);
            return true;
        }

        void assertEveryRecordBackOnce(String when) throws InterruptedException {
            long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(CountingListener.GENEROUS_MILLIS);
            while (posted.stream().anyMatch(id -> ServiceControl.freedCount(id) < 1) && System.nanoTime() < deadline) {
                Thread.sleep(1);
            }
            long notOnce = posted.stream().filter(id -> ServiceControl.freedCount(id) != 1).count();
            ServiceLedger ledger = ServiceControl.ledger();
            assertEquals(0, notOnce, when + ": records not handed back exactly once, of " + posted.size());
            assertEquals(posted.size(), ledger.posted(), when + ": records posted");
            assertEquals(0, ledger.freedMore(), when + ": records handed back more than once");
            assertEquals(0, ledger.unknownFrees(), when + ": hand-backs of addresses that were no record");
            assertEquals(0, ServiceControl.damagedRecords(), when + ": records written to");
            posted.clear();
        }
    }

    private final PostLog posts = new PostLog();
    private final List<Throwable> failures = new ArrayList<>();
    private volatile eWirelessAPI last;

    @BeforeEach
    void reset() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void closeWhatIsOpen() {
        if (last != null) {
            last.eCloseApi();
        }
        ServiceControl.reset();
    }

    /** Posts random events whenever it has a budget; a post finds whatever window the service has. */
    private final class Poster implements AutoCloseable {
        private final AtomicInteger budget = new AtomicInteger();
        private final SoakRecords records = new SoakRecords(SEED + 1);
        private volatile boolean stop;
        private final Thread thread = new Thread(this::run, "poster");

        Poster() {
            thread.start();
        }

        private void run() {
            while (!stop) {
                if (budget.get() <= 0) {
                    Thread.onSpinWait();
                    continue;
                }
                SoakRecords.Event event = records.next();
                posts.post(event.wparam(), event.record());
                budget.decrementAndGet();
            }
        }

        void give(int events) {
            budget.addAndGet(events);
        }

        void awaitIdle() throws InterruptedException {
            long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(CountingListener.GENEROUS_MILLIS);
            while (budget.get() > 0 && System.nanoTime() < deadline) {
                Thread.sleep(1);
            }
            assertTrue(budget.get() <= 0, "the poster stopped posting");
        }

        @Override
        public void close() {
            stop = true;
            NativeCallers.joinUninterruptibly(thread);
        }
    }

    @Test
    void closesRacingDispatchesLoseNoRecordAndNoReference() throws Exception {
        SplittableRandom random = new SplittableRandom(SEED);
        List<WeakReference<eWirelessAPI>> sessions = new ArrayList<>();
        try (Poster poster = new Poster()) {
            for (int cycle = 1; cycle <= CYCLES; cycle++) {
                CloseFrom from = CloseFrom.values()[cycle % 3];
                eWirelessAPI api = new eWirelessAPI();
                last = api;
                sessions.add(new WeakReference<>(api));
                CountDownLatch closedInside = new CountDownLatch(1);
                if (from != CloseFrom.OTHER_THREAD) {
                    int closingEvent = 1 + random.nextInt(3);
                    api.addListener(closer(api, from, closingEvent, closedInside));
                }
                assertEquals(0, api.eOpenApi(), "cycle " + cycle);
                poster.give(random.nextInt(16));
                if (from == CloseFrom.OTHER_THREAD) {
                    for (int spin = random.nextInt(200); spin > 0; spin--) {
                        Thread.onSpinWait();
                    }
                    assertEquals(0, api.eCloseApi(), "cycle " + cycle);
                } else {
                    // Events that certainly reach Java, so that the closing one comes; the poster's may
                    // have brought it already, and then the window is gone.
                    for (int i = 1; i <= 3; i++) {
                        if (!posts.post(1, SoakRecords.inRange(i))) {
                            break;
                        }
                    }
                    assertTrue(closedInside.await(CountingListener.GENEROUS_MILLIS, TimeUnit.MILLISECONDS),
                            "cycle " + cycle + ": the listener never closed");
                    if (from == CloseFrom.LISTENER_THEN_REOPEN) {
                        assertEquals(0, api.eCloseApi(), "cycle " + cycle);  // racing its own dispatches
                    }
                }
                if (cycle % 100 == 0 || cycle == CYCLES) {
                    poster.awaitIdle();
                    api.eCloseApi();
                    posts.assertEveryRecordBackOnce("cycle " + cycle + " (seed " + SEED + ")");
                    ServiceControl.reset();
                }
            }
        }
        synchronized (failures) {
            assertTrue(failures.isEmpty(), () -> "a listener failed: " + failures);
        }
        last = null;
        assertAllCollected(sessions);
    }

    /** A listener that closes the session at its n-th event (and opens it again, if asked). */
    private com.Korvex.Airvane.API.eWirelessListener closer(eWirelessAPI api, CloseFrom from, int closingEvent,
                                                            CountDownLatch closedInside) {
        AtomicInteger heard = new AtomicInteger();
        CountingListener counting = new CountingListener();
        counting.action = (method, arguments) -> {
            if (heard.incrementAndGet() != closingEvent) {
                return;
            }
            try {
                assertEquals(0, api.eCloseApi());
                if (from == CloseFrom.LISTENER_THEN_REOPEN) {
                    assertEquals(0, api.eOpenApi());
                }
            } catch (Throwable failure) {
                synchronized (failures) {
                    failures.add(failure);
                }
            }
            closedInside.countDown();
        };
        return counting.listener;
    }

    /** Every session object becomes collectable: the bridge holds no global reference to a closed one. */
    private static void assertAllCollected(List<WeakReference<eWirelessAPI>> sessions) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(CountingListener.GENEROUS_MILLIS);
        long alive;
        do {
            System.gc();
            Thread.sleep(10);
            alive = sessions.stream().filter(reference -> reference.get() != null).count();
        } while (alive > 0 && System.nanoTime() < deadline);
        assertEquals(0, alive, "session objects still referenced after their close, of " + sessions.size());
    }
}
