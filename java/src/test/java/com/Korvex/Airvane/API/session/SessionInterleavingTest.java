package com.Korvex.Airvane.API.session;

import static com.Korvex.Airvane.API.session.SessionHarness.GENEROUS_MILLIS;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.SessionProbe;
import com.Korvex.Airvane.API.test.SessionProbe.SessionCall;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.concurrent.locks.LockSupport;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The interleavings of the session's transitions one at a time, each as a user meets it: a reconnect
 * thread racing a "Disconnect" button, two components opening at once, a component that was refused and
 * closes its object on its way out. Every wait only bounds a hang; a thread that does not end in time
 * fails the test with a dump of every thread.
 */
class SessionInterleavingTest {
    private static final int OPEN_FOR_OTHER_OBJECT = -8;
    /** Longer than any call takes unless it hangs. */
    private static final long CALL_BOUND_MILLIS = 15_000;

    private final List<eWirelessAPI> opened = new ArrayList<>();

    @BeforeEach
    void standIns() {
        SessionHarness.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void closeAndReset() {
        if (!opened.isEmpty()) {
            opened.get(0).eCloseApi();
        }
        ServiceControl.reset();
    }

    private eWirelessAPI api() {
        eWirelessAPI api = new eWirelessAPI();
        opened.add(api);
        return api;
    }

    /** Starts {@code body} on a daemon thread (one that hangs must not keep the JVM alive). */
    private static Thread start(String name, ThrowingRunnable body, ConcurrentLinkedQueue<Throwable> failures) {
        Thread thread = new Thread(() -> {
            try {
                body.run();
            } catch (Throwable failure) {
                failures.add(failure);
            }
        }, name);
        thread.setDaemon(true);
        thread.start();
        return thread;
    }

    @FunctionalInterface
    private interface ThrowingRunnable {
        void run() throws Exception;
    }

    private static void assertEndsInTime(Thread thread, String what) throws InterruptedException {
        thread.join(CALL_BOUND_MILLIS);
        if (thread.isAlive()) {
            fail(what + ": " + thread.getName() + " did not end within " + CALL_BOUND_MILLIS + " ms\n"
                    + SessionRaceTest.threadDump());
        }
    }

    /** The service's opens and closes alternate, beginning with an open; returns how many opens there were. */
    private static int assertOpensAndClosesAlternate(String when) {
        List<SessionCall> calls = SessionProbe.calls();
        for (int i = 0; i < calls.size(); i++) {
            if (calls.get(i).open() != (i % 2 == 0)) {
                fail(when + ": the service's session calls do not alternate at " + i + ": "
                        + calls.subList(Math.max(0, i - 3), Math.min(calls.size(), i + 2)));
            }
        }
        return (calls.size() + 1) / 2;
    }

    /**
     * One thread reopens as fast as it can while another closes, with no pause or a pause of 1 ms between
     * closes: every call returns, and the service saw one session at a time.
     */
    @ParameterizedTest(name = "closer pauses {0} µs")
    @ValueSource(ints = {0, 1000})
    void anOpenRacingACloseReturns(int pauseMicros) throws Exception {
        eWirelessAPI api = api();
        ConcurrentLinkedQueue<Throwable> failures = new ConcurrentLinkedQueue<>();
        AtomicInteger opens = new AtomicInteger();
        AtomicInteger closes = new AtomicInteger();
        long end = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(700);
        Thread opener = start("opener", () -> {
            while (System.nanoTime() < end) {
                assertEquals(0, api.eOpenApi(), "eOpenApi");
                opens.incrementAndGet();
            }
        }, failures);
        Thread closer = start("closer", () -> {
            while (System.nanoTime() < end) {
                assertEquals(0, api.eCloseApi(), "eCloseApi");
                closes.incrementAndGet();
                if (pauseMicros > 0) {
                    LockSupport.parkNanos(TimeUnit.MICROSECONDS.toNanos(pauseMicros));
                }
            }
        }, failures);
        assertEndsInTime(closer, "the closer");
        assertEndsInTime(opener, "the opener, after " + opens + " opens and " + closes + " closes");
        String after = "after " + opens + " opens and " + closes + " closes";
        assertTrue(failures.isEmpty(), () -> "a call failed: " + failures);
        assertEquals(0, api.eCloseApi());
        assertOpensAndClosesAlternate(after);
    }

    /** Two objects open at the same moment, again and again: exactly one of them gets the session. */
    @Test
    void ofTwoSimultaneousOpensExactlyOneSucceeds() throws Exception {
        eWirelessAPI[] apis = {api(), api()};
        for (int round = 1; round <= 100; round++) {
            CyclicBarrier barrier = new CyclicBarrier(2);
            int[] results = new int[2];
            ConcurrentLinkedQueue<Throwable> failures = new ConcurrentLinkedQueue<>();
            Thread[] openers = new Thread[2];
            for (int i = 0; i < 2; i++) {
                int which = i;
                openers[i] = start("opener " + i, () -> {
                    barrier.await(CALL_BOUND_MILLIS, TimeUnit.MILLISECONDS);
                    results[which] = apis[which].eOpenApi();
                }, failures);
            }
            for (Thread opener : openers) {
                assertEndsInTime(opener, "round " + round);
            }
            assertTrue(failures.isEmpty(), () -> "a call failed: " + failures);
            int successes = (results[0] == 0 ? 1 : 0) + (results[1] == 0 ? 1 : 0);
            assertEquals(1, successes, "round " + round + ": statuses " + results[0] + " and " + results[1]);
            assertEquals(OPEN_FOR_OTHER_OBJECT, results[0] + results[1], "round " + round + ": the other is refused");
            assertEquals(round, assertOpensAndClosesAlternate("round " + round), "round " + round + ": service opens");
            assertEquals(0, apis[0].eCloseApi(), "round " + round);
        }
    }

    /** What object B went through before its close(), while object A's session stays open. */
    enum BeforeClose {
        NEVER_OPENED, REFUSED, CLOSED_BEFORE_A_OPENED
    }

    /**
     * A component's object that does not hold the open session closes on its way out (try-with-resources):
     * the other component's session stays open and keeps hearing its events.
     */
    @ParameterizedTest(name = "object B {0}")
    @EnumSource(BeforeClose.class)
    void closeOfAnObjectWithoutTheSessionLeavesTheOtherOpen(BeforeClose before) throws Exception {
        eWirelessAPI a = api();
        BlockingQueue<Integer> heardByA = new LinkedBlockingQueue<>();
        a.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                heardByA.add(param1);
            }
        });
        eWirelessAPI b = new eWirelessAPI();
        if (before == BeforeClose.CLOSED_BEFORE_A_OPENED) {
            assertEquals(0, b.eOpenApi());
            b.close();
        }
        assertEquals(0, a.eOpenApi());
        int closesBefore = ServiceControl.countCalls("eCloseApi");
        try (eWirelessAPI component = b) {
            if (before == BeforeClose.REFUSED) {
                assertEquals(OPEN_FOR_OTHER_OBJECT, component.eOpenApi());
            }
        }
        assertEquals(closesBefore, ServiceControl.countCalls("eCloseApi"), "B's close() closed the service session");
        assertNotEquals(0, SessionHarness.postInRange(5), "the service has no session any more");
        assertEquals(Integer.valueOf(5), heardByA.poll(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "A heard its event");
        assertEquals(0, a.eOpenApi(), "A's session is still A's");
        assertEquals(OPEN_FOR_OTHER_OBJECT, b.eOpenApi(), "and B is still refused");

        a.close();  // the owner's close() ends its session
        assertEquals(closesBefore + 1, ServiceControl.countCalls("eCloseApi"));
        assertEquals(0, SessionHarness.postInRange(6), "a post after the owner's close()");
        assertEquals(0, b.eOpenApi(), "B may open now");
        b.close();
        assertOpensAndClosesAlternate("after both closed");
        SessionHarness.assertEveryRecordHandedBackOnce(1);
    }
}
