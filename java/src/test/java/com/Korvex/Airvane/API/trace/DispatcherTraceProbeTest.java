package com.Korvex.Airvane.API.trace;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eNetworkAdapters;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;
import com.Korvex.Airvane.API.test.TraceLine;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfEnvironmentVariable;

/**
 * Runs only in the child JVMs that {@link TraceEndToEndTest} starts, each with the registry fixture that
 * WIN32EMU_REGISTRY names (the bridge reads the registry once, in the JNI_OnLoad that the JVM calls): the
 * case named by LUMAPIJ_TRACE_CASE. Event records are posted through the stand-in service to the bridge's event thread,
 * which hands them to this JVM's listeners and writes its lines into the stand-in trace library.
 */
class DispatcherTraceProbeTest {
    private static final String CASE = "LUMAPIJ_TRACE_CASE";
    private static final int WAIT_MILLIS = 20000;
    private static final long WPARAM = 1;

    private final List<Integer> inRange = new CopyOnWriteArrayList<>();
    private final List<Integer> adapters = new CopyOnWriteArrayList<>();
    private eWirelessAPI api;
    /** Whether the trace library was in this process before and after the JVM loaded the bridge. */
    private boolean traceBeforeBridge;
    private boolean traceAfterBridge;

    @BeforeEach
    void open() throws IOException {
        traceBeforeBridge = traceLibraryLoaded();
        eWirelessAPI.requireLibrary();
        traceAfterBridge = traceLibraryLoaded();
        ServiceControl.load();  // links the trace library itself
        ServiceControl.reset();
        ServiceControl.clearTrace();
        api = new eWirelessAPI();
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                inRange.add(param1);
            }

            @Override
            public void onNetworkAdapters(int param1, int param2, eNetworkAdapters value) {
                adapters.add(param1);  // never touches the value, whose class may be missing
            }
        });
        assertEquals(0, api.eOpenApi());
    }

    @AfterEach
    void close() {
        assertEquals(0, api.eCloseApi());
        assertTrue(ServiceControl.waitAllFreed(WAIT_MILLIS));
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(ledger.posted(), ledger.freedOnce(), "every posted record is handed back exactly once: " + ledger);
        assertEquals(0, ledger.freedMore(), ledger.toString());
        assertEquals(0, ledger.unknownFrees(), ledger.toString());
        ServiceControl.setTraceLevel(0);
        ServiceControl.reset();
    }

    /** Whether the stand-in trace library of the bin folder is mapped into this process. */
    private static boolean traceLibraryLoaded() throws IOException {
        String library = TestLibraries.file("lumtrace").getCanonicalPath();
        for (String line : Files.readAllLines(Path.of("/proc/self/maps"))) {
            if (line.endsWith(" " + library)) {
                return true;
            }
        }
        return false;
    }

    /** Type, Param1 to Param4 and TextLength, little-endian at 0 to 20, the payload from 24. */
    private static ByteBuffer record(int type, int size) {
        ByteBuffer bytes = ByteBuffer.allocate(size).order(ByteOrder.LITTLE_ENDIAN);
        bytes.putInt(0, type);
        return bytes;
    }

    private static byte[] inRangeRecord(int param1) {
        return record(279, 24).putInt(4, param1).array();
    }

    /** eMsg_NetworkAdapters with no names: the number at 24, a value at 28, ten slots of 256 bytes. */
    private static byte[] adaptersRecord() {
        return record(301, 32 + 10 * 256).putInt(4, 7).putInt(8, 8).putInt(28, 99).array();
    }

    /** Posts the record and waits until the bridge has handed it back: whatever it traced is written. */
    private static int dispatch(byte[] record) {
        int id = ServiceControl.postEvent(WPARAM, record);
        assertTrue(id > 0, "the event window refused the record");
        assertTrue(ServiceControl.waitAllFreed(WAIT_MILLIS), "the record was not handed back");
        return id;
    }

    /** The line the dispatcher writes for each event: the message value and the record's address as %d. */
    private static TraceLine messageLine(int recordId) {
        return new TraceLine("LUMAPIJ", "API Message " + WPARAM + " - " + (int) ServiceControl.recordAddress(recordId) + ".");
    }

    @Test
    @EnabledIfEnvironmentVariable(named = CASE, matches = "allowed")
    void onlyLevelThreeWritesTheMessageLine() {
        for (int level : new int[] {2, 3, 4}) {
            ServiceControl.clearTrace();
            ServiceControl.setTraceLevel(level);
            int id = dispatch(inRangeRecord(level));
            List<TraceLine> expected = level == 3 ? List.of(messageLine(id)) : List.of();
            assertEquals(expected, ServiceControl.traceLines(), "level " + level);
        }
        assertEquals(List.of(2, 3, 4), inRange);
    }

    @Test
    @EnabledIfEnvironmentVariable(named = CASE, matches = "filtered")
    void aComponentLeftOutOfTheListTracesNothing() {
        for (int level : new int[] {2, 3, 4}) {
            ServiceControl.setTraceLevel(level);
            dispatch(inRangeRecord(level));
            dispatch(adaptersRecord());
        }
        assertEquals(List.of(), ServiceControl.traceLines());
        assertEquals(List.of(2, 3, 4), inRange, "the filter decides about tracing, not about delivery");
        assertEquals(List.of(7, 7, 7), adapters);
    }

    @Test
    @EnabledIfEnvironmentVariable(named = CASE, matches = "adapters_missing")
    void aMissingValueClassIsTracedAsAFailedFiring() {
        assertThrows(ClassNotFoundException.class, () -> Class.forName("com.Korvex.Airvane.API.eNetworkAdapters"),
                "this JVM's class path was meant to lack eNetworkAdapters");
        ServiceControl.setTraceLevel(3);
        int id = dispatch(adaptersRecord());
        assertEquals(List.of(messageLine(id), new TraceLine("LUMAPIJ", "API Failed firing eMsg_Adapters.")),
                ServiceControl.traceLines());
        assertEquals(List.of(), adapters, "no callback without its value class");

        // The event thread goes on with the next event.
        int next = dispatch(inRangeRecord(5));
        assertEquals(List.of(5), inRange);
        assertEquals(messageLine(next), ServiceControl.traceLines().get(2));
    }

    /**
     * The bridge makes its trace client only in JNI_OnLoad or at its first event: a trace library that is
     * there as soon as System.load returns, before any session or event, was loaded by the JNI_OnLoad that
     * the JVM called.
     */
    @Test
    @EnabledIfEnvironmentVariable(named = CASE, matches = "loaded_by_jni_onload")
    void theJvmCallsJniOnLoadWhichLoadsTheTraceLibrary() {
        assertFalse(traceBeforeBridge, "the trace library was in the process before the bridge");
        if (TestLibraries.serviceHost()) {
            // The bridge's lines go to the service host, which loads the trace library in its process.
            assertFalse(traceAfterBridge, "the bridge loaded the trace library beside the service host's");
        } else {
            assertTrue(traceAfterBridge, "System.load of the bridge did not load the trace library");
        }
        ServiceControl.setTraceLevel(3);
        int id = dispatch(inRangeRecord(1));
        assertEquals(List.of(messageLine(id)), ServiceControl.traceLines());
        assertEquals(List.of(1), inRange);
    }
}
