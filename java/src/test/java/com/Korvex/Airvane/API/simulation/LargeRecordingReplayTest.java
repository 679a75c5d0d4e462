package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.BufferedWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A recording past every bound a whole file once had (1 MiB, 100000 events), replayed through the bridge
 * to a listener in this JVM: every event arrives, in the file's order and with its values. Its events
 * come close together, so that the replay is short; the ten hours of a working day are replayed on a
 * clock of the test's own in the C++ test DayRecording.
 */
class LargeRecordingReplayTest {
    private static final int EVENTS = 120000;

    @AfterEach
    void off() {
        Simulation.off();
    }

    /** FNV-1a, step by step over the values of the events. */
    private static long mix(long hash, int value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((value >>> shift) & 0xFF)) * 0x100000001b3L;
        }
        return hash;
    }

    private static final class Heard implements eWirelessListener {
        long digest = 0xcbf29ce484222325L;
        int count;

        @Override
        public synchronized void onSignalStrength(int param1, int param2, int param3, int param4) {
            digest = mix(mix(mix(digest, param1), param3), param4);
            count++;
            notifyAll();
        }

        synchronized boolean await(int wanted, long seconds) throws InterruptedException {
            long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
            while (count < wanted && System.nanoTime() < end) {
                wait(100);
            }
            return count >= wanted;
        }
    }

    @Test
    void everyEventOfALargeRecordingIsHeardInItsOrderWithItsValues(@TempDir Path folder) throws Exception {
        TestLibraries.requireSimulation();
        Path file = folder.resolve("large.scenario");
        long expected = 0xcbf29ce484222325L;
        try (BufferedWriter out = Files.newBufferedWriter(file, StandardCharsets.UTF_8)) {
            out.write("# lumapij recording\nrecorded on\nanswers off\nbuiltin off\nstart open\n\n");
            for (int i = 0; i < EVENTS; i++) {
                int percent = (i * 7) % 101;
                int dbm = -113 + (i % 64);
                out.write("at " + (i / 40) + " SignalStrength handle=1001 result=0 percent=" + percent + " dbm=" + dbm
                        + "\n");
                expected = mix(mix(mix(expected, 1001), percent), dbm);
            }
        }
        assertTrue(Files.size(file) > (1 << 20), "larger than a whole file could once be");
        Simulation.useScenario(file, 1);
        eWirelessAPI api = new eWirelessAPI();
        Heard heard = new Heard();
        api.addListener(heard);
        assertEquals(0, api.eOpenApi());
        try {
            assertTrue(heard.await(EVENTS, 120), "heard " + heard.count + " of " + EVENTS);
        } finally {
            api.eCloseApi();
        }
        synchronized (heard) {
            assertEquals(EVENTS, heard.count);
            assertEquals(expected, heard.digest, "the events in the file's order, with its values");
        }
    }
}
