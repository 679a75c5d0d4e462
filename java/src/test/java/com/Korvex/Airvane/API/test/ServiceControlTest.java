package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.Arrays;
import java.util.List;
import java.util.function.Consumer;
import java.util.stream.Stream;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The control natives against the stand-ins, driven by calls of the stand-ins' own operations
 * ({@link ServiceDirect}), so that the controls are known to work before bridge tests rely on them.
 */
class ServiceControlTest {

    @BeforeEach
    void freshStandIns() {
        TestLibraries.assumeServiceControl();
        ServiceControl.reset();
        ServiceControl.clearTrace();
    }

    @AfterEach
    void leaveNothingSet() {
        if (TestLibraries.file("lumapictl").isFile()) {
            ServiceControl.reset();
            ServiceControl.clearTrace();
            ServiceControl.setTraceLevel(0);
        }
    }

    private static Arguments statuses(String description, Consumer<String> setting, int... expected) {
        return Arguments.of(description, setting, expected);
    }

    static Stream<Arguments> statusSettings() {
        return Stream.of(
                statuses("7 twice", op -> ServiceControl.setStatus(op, 7, 2), 7, 7, 0),
                statuses("-3 always", op -> ServiceControl.setStatus(op, -3, -1), -3, -3, -3, -3),
                statuses("a later setting replaces", op -> {
                    ServiceControl.setStatus(op, 5, 1);
                    ServiceControl.setStatus(op, 9, 1);
                }, 9, 0),
                statuses("35 once, then 0 once", op -> {
                    ServiceControl.pushStatus(op, 35, 1);
                    ServiceControl.pushStatus(op, 0, 1);
                }, 35, 0, 0),
                statuses("1 once, then 2 twice", op -> {
                    ServiceControl.pushStatus(op, 1, 1);
                    ServiceControl.pushStatus(op, 2, 2);
                }, 1, 2, 2, 0));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("statusSettings")
    void statusesComeBackInTheOrderSet(String description, Consumer<String> setting, int[] expected) {
        setting.accept("eGetSignalQuality");
        int[] returned = new int[expected.length];
        for (int i = 0; i < expected.length; i++) {
            returned[i] = ServiceDirect.getSignalQuality(4);
        }
        assertArrayEquals(expected, returned);
        assertEquals(0, ServiceDirect.setBatteryMode(4, 1), "another operation is not affected");
    }

    @Test
    void theCallLogHoldsEachCallWithItsArguments() {
        ServiceDirect.getSignalQuality(42);
        ServiceDirect.setBatteryMode(5, -9);

        List<ServiceCall> calls = ServiceControl.calls();
        assertEquals(2, calls.size(), calls.toString());
        assertEquals("eGetSignalQuality", calls.get(0).operation());
        assertEquals(1, calls.get(0).argumentCount());
        assertEquals(42, calls.get(0).intArg(0));
        assertEquals("eSetBatteryMode", calls.get(1).operation());
        assertEquals(2, calls.get(1).argumentCount());
        assertEquals(5, calls.get(1).intArg(0));
        assertEquals(-9, calls.get(1).intArg(1));
        assertEquals(calls.get(0).threadId(), calls.get(1).threadId(), "both made on this thread");
        assertEquals(1, ServiceControl.countCalls("eSetBatteryMode"));
        assertEquals(1, ServiceControl.callsOf("eGetSignalQuality").size());
        assertNull(ServiceControl.call(2));
        assertNull(ServiceControl.call(-1));
    }

    @Test
    void resetForgetsStatusesAndTheLog() {
        ServiceControl.setStatus("eGetSignalQuality", 7, -1);
        assertEquals(7, ServiceDirect.getSignalQuality(1));
        ServiceControl.reset();
        assertEquals(0, ServiceControl.callCount());
        assertEquals(0, ServiceDirect.getSignalQuality(1));
        assertEquals(1, ServiceControl.callCount());
    }

    /** Texts reach the log unit for unit, up to their first zero unit; a null text stays null. */
    @ParameterizedTest(name = "{0}")
    @MethodSource("texts")
    void textsAreLoggedAsTheyWerePassed(String description, String first, String logged) {
        ServiceDirect.authenticate(first, "second");
        ServiceCall call = ServiceControl.callsOf("eAuthenticate").get(0);
        assertEquals(ServiceCall.Kind.TEXT, call.kind(0));
        assertEquals(logged, call.text(0));
        assertEquals(first == null, call.address(0) == 0, "null pointer exactly for a null text");
        assertEquals("second", call.text(1));
    }

    static Stream<Arguments> texts() {
        return Stream.of(
                Arguments.of("plain", "user", "user"),
                Arguments.of("empty, not null", "", ""),
                Arguments.of("null", null, null),
                Arguments.of("beyond Latin-1", "p\u00e4ssw\u00f6rd \u20ac", "p\u00e4ssw\u00f6rd \u20ac"),
                Arguments.of("surrogate pair", "x\ud83d\ude00y", "x\ud83d\ude00y"),
                Arguments.of("zero unit inside", "ab\u0000cd", "ab"));
    }

    @Test
    void outParametersReceiveWhatWasSet() {
        ServiceControl.setActiveHandle(77, true);
        assertArrayEquals(new int[] {0, 77}, ServiceDirect.getActiveInterface(-5));
        ServiceControl.setActiveHandle(78, false);
        assertArrayEquals(new int[] {0, -5}, ServiceDirect.getActiveInterface(-5), "store false leaves the int");

        ServiceControl.setStatistics(new int[] {1, 2, 3, 4, 5, 6}, true);
        assertArrayEquals(new int[] {0, 1, 2, 3, 4, 5, 6}, ServiceDirect.getStatistics(3, 9));
        ServiceControl.setStatistics(new int[] {1, 2, 3, 4, 5, 6}, false);
        assertArrayEquals(new int[] {0, 9, 9, 9, 9, 9, 9}, ServiceDirect.getStatistics(3, 9));
        assertThrows(IllegalArgumentException.class, () -> ServiceControl.setStatistics(new int[5], true));
    }

    static Stream<Arguments> handleLists() {
        int[] many = new int[40];
        Arrays.setAll(many, i -> 100 + i);
        return Stream.of(
                Arguments.of(new int[] {5, 6, 7}, 3, 3),
                Arguments.of(new int[0], 0, 0),
                Arguments.of(many, 40, 32),
                Arguments.of(new int[] {5}, -1, 1));
    }

    @ParameterizedTest(name = "{1} reported")
    @MethodSource("handleLists")
    void theHandleListIsWrittenAndItsCountReported(int[] handles, int reported, int written) {
        ServiceControl.setHandleList(handles, reported);
        int[] result = ServiceDirect.getAllInterfaceHandles();
        assertEquals(32, ServiceControl.handleCountGiven(), "the count the caller passed in");
        assertEquals(0, result[0]);
        assertEquals(reported, result[1]);
        int[] expected = new int[32];
        System.arraycopy(handles, 0, expected, 0, written);
        assertArrayEquals(expected, Arrays.copyOfRange(result, 2, 34));
    }

    /** Names texts keep their zero units; the stand-in copies at most the capacity. */
    @ParameterizedTest(name = "capacity {0}")
    @MethodSource("namesCapacities")
    void namesTextsArriveUnitForUnit(int capacity, String expected) {
        ServiceControl.setNames(1, "a\u0000b\u0000");
        char[] buffer = new char[8];
        Arrays.fill(buffer, 'X');
        assertEquals(0, ServiceDirect.getConnectionNames(buffer, capacity));
        assertEquals(expected, new String(buffer));
    }

    static Stream<Arguments> namesCapacities() {
        return Stream.of(
                Arguments.of(8, "a\u0000b\u0000XXXX"),
                Arguments.of(2, "a\u0000XXXXXX"));
    }

    /** The names call right after one that returned 35 is the second request and gets the second text. */
    @Test
    void theNamesRequestAfterTooSmallGetsTheSecondText() {
        ServiceControl.pushStatus("eGetConnectionNames", 35, 1);
        ServiceControl.setNames(1, "one\u0000");
        ServiceControl.setNames(2, "second\u0000");
        char[] first = new char[4];
        char[] second = new char[7];
        assertEquals(35, ServiceDirect.getConnectionNames(first, first.length));
        assertEquals(0, ServiceDirect.getConnectionNames(second, second.length));
        assertEquals("one\u0000", new String(first));
        assertEquals("second\u0000", new String(second));
        List<ServiceCall> calls = ServiceControl.callsOf("eGetConnectionNames");
        assertEquals(2, calls.size());
        assertEquals(ServiceCall.Kind.POINTER, calls.get(1).kind(0));
        assertEquals(7, calls.get(1).intArg(1), "the capacity");
    }

    @Test
    void withoutASessionNoEventIsPostedAndNothingIsOutstanding() {
        assertEquals(0, ServiceControl.eventWindow());
        assertEquals(0, ServiceControl.postEvent(1, new byte[24]));
        assertFalse(ServiceControl.postMessage(9113, 1, 0));
        assertEquals(new ServiceLedger(0, 0, 0, 0, 0), ServiceControl.ledger());
        assertEquals(-1, ServiceControl.freedCount(1), "no record was posted");
        assertEquals(0, ServiceControl.damagedRecords());
        assertTrue(ServiceControl.waitAllFreed(1000));
    }

    @Test
    void anUnknownRecordHandedBackIsCounted() {
        ServiceDirect.freeEventMemory(0x1000);
        ServiceDirect.freeEventMemory(0);
        assertEquals(2, ServiceControl.ledger().unknownFrees(), "null counts too");
        assertEquals(0, ServiceControl.ledger().freedOnce());
    }

    @Test
    void traceLevelAndLinesPassBothWays() {
        // Through the host the control reaches the host's trace library, and this one is not the bridge's.
        TestLibraries.assumeInProcess("the trace stand-in's control answers for the host's trace library");
        ServiceControl.setTraceLevel(3);
        assertEquals(3, ServiceControl.traceLevel());
        assertEquals(3, ServiceDirect.levelThroughExport());

        ServiceDirect.trace("LUMAPIJ", "API Message %d - %d.", 9113, -7);
        assertEquals(List.of(new TraceLine("LUMAPIJ", "API Message 9113 - -7.")), ServiceControl.traceLines());
        assertNull(ServiceControl.traceLine(1));

        ServiceControl.clearTrace();
        assertEquals(0, ServiceControl.traceLineCount());
    }
}
