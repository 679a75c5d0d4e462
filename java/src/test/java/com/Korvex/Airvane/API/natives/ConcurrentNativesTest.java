package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatistics;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceCall;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.Queue;
import java.util.Vector;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Sixteen Java threads call natives at once while the event thread delivers events: every call gets its
 * own arguments through and its own answer back, and every event arrives once, in the order posted.
 * Everything asserted is a count or a value, never a duration.
 */
class ConcurrentNativesTest extends NativesTestBase {
    static final int THREADS = 16;
    static final int ROUNDS = 60;
    static final int EVENTS = 400;
    static final int NETWORK_IN_RANGE = 279;

    @TempDir
    Path folder;

    /** Handles of thread {@code t}, round {@code r}: distinct over all threads and rounds. */
    static int handleOf(int t, int r) {
        return (t + 1) * 100_000 + r;
    }

    @Test
    void sixteenThreadsCallNativesWhileEventsAreDelivered() throws Exception {
        ServiceControl.setStatus("eGetSignalQuality", 11, -1);
        ServiceControl.setStatus("eSetBatteryMode", 12, -1);
        ServiceControl.setStatus("eLogon", 13, -1);
        ServiceControl.setHandleList(new int[] {7, 8, 9}, 3);
        ServiceControl.setStatistics(new int[] {1, 2, 3, 4, 5, 6}, true);
        ServiceControl.setActiveHandle(55, true);
        ServiceControl.setNames(1, "Home\nOffice");

        Queue<Integer> received = new ConcurrentLinkedQueue<>();
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                received.add(param1);
            }
        });
        assertEquals(0, api.eOpenApi());
        try {
            Queue<Throwable> failures = new ConcurrentLinkedQueue<>();
            CountDownLatch start = new CountDownLatch(1);
            List<Thread> threads = new ArrayList<>();
            for (int t = 0; t < THREADS; t++) {
                final int thread = t;
                Thread worker = new Thread(() -> {
                    try {
                        start.await();
                        for (int r = 0; r < ROUNDS; r++) {
                            oneRound(thread, r);
                        }
                    } catch (Throwable e) {
                        failures.add(e);
                    }
                }, "natives-" + t);
                worker.start();
                threads.add(worker);
            }
            start.countDown();
            for (int k = 0; k < EVENTS; k++) {
                assertNotEquals(0, ServiceControl.postEvent(1, record(NETWORK_IN_RANGE, k)), "event " + k);
            }
            for (Thread worker : threads) {
                worker.join(TimeUnit.SECONDS.toMillis(120));
                assertTrue(!worker.isAlive(), worker.getName() + " did not finish");
            }
            if (!failures.isEmpty()) {
                AssertionError error = new AssertionError(failures.size() + " calls went wrong");
                failures.forEach(error::addSuppressed);
                throw error;
            }
            assertTrue(ServiceControl.waitAllFreed(GENEROUS_MILLIS), "events still outstanding");
        } finally {
            assertEquals(0, api.eCloseApi());
        }

        List<Integer> expectedEvents = new ArrayList<>();
        for (int k = 0; k < EVENTS; k++) {
            expectedEvents.add(k);
        }
        assertEquals(expectedEvents, new ArrayList<>(received), "each event once, in the order posted");

        // The service saw every call once, with the arguments of the thread and round that made it.
        Map<String, Integer> counts = new HashMap<>();
        Map<Integer, Integer> signalHandles = new HashMap<>();
        for (ServiceCall call : ServiceControl.calls()) {
            counts.merge(call.operation(), 1, Integer::sum);
            if (call.operation().equals("eGetSignalQuality")) {
                signalHandles.merge(call.intArg(0), 1, Integer::sum);
            }
            if (call.operation().equals("eSetBatteryMode")) {
                assertEquals(call.intArg(0) % 100_000, call.intArg(1), call.toString());
            }
            if (call.operation().equals("eLogon")) {
                assertTrue(call.text(0).startsWith("user-") && call.text(1) == null, call.toString());
                assertEquals(call.text(0).replace("user-", "secret-"), call.text(2), call.toString());
            }
        }
        int total = THREADS * ROUNDS;
        for (String operation : List.of("eGetSignalQuality", "eSetBatteryMode", "eLogon", "eGetAllInterfaceHandles",
                "eGetStatistics", "eGetActiveInterface", "eGetConnectionNames")) {
            assertEquals(total, counts.getOrDefault(operation, 0), operation);
        }
        assertEquals(total, signalHandles.size(), "every handle reached the service");
        for (int t = 0; t < THREADS; t++) {
            for (int r = 0; r < ROUNDS; r++) {
                assertEquals(1, signalHandles.getOrDefault(handleOf(t, r), 0), "handle of " + t + "/" + r);
            }
        }
    }

    private void oneRound(int t, int r) throws Exception {
        eInterfaceHandle handle = new eInterfaceHandle(handleOf(t, r));
        check(11, api.eGetSignalQuality(handle), "eGetSignalQuality");
        check(12, api.eSetBatteryMode(handle, r), "eSetBatteryMode");
        check(13, api.eLogon("user-" + t + "-" + r, "", "secret-" + t + "-" + r, "x"), "eLogon");

        Vector<eInterfaceHandle> handles = new Vector<>();
        check(0, api.eGetAllInterfaceHandles(handles), "eGetAllInterfaceHandles");
        check(3, handles.size(), "handles listed");
        check(9, handles.get(2).getInterfaceHandle(), "third handle");

        eStatistics statistics = new eStatistics();
        check(0, api.eGetStatistics(handle, statistics), "eGetStatistics");
        assertArrayEquals(new int[] {1, 2, 3, 4, 5, 6}, new int[] {statistics.getBytes_sent(),
            statistics.getBytes_received(), statistics.getPkts_sent(), statistics.getPkts_received(),
            statistics.getReserved1(), statistics.getConnectTime()});

        eInterfaceHandle active = new eInterfaceHandle(-1);
        check(0, api.eGetActiveInterface(active), "eGetActiveInterface");
        check(55, active.getInterfaceHandle(), "active handle");

        Path file = folder.resolve("names-" + t + ".txt");
        check(0, api.neGetConnectionNames(file.toString()), "neGetConnectionNames");
        assertEquals("Home\nOffice", Files.readString(file), "names file of thread " + t);
    }

    private static void check(int expected, int actual, String what) {
        assertEquals(expected, actual, what);
    }
}
