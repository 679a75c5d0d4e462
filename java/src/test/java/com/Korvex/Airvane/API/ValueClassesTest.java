package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

class ValueClassesTest {

    @Test
    void interfaceHandleHoldsWhatItWasGivenAndComparesByValue() {
        eInterfaceHandle receiver = new eInterfaceHandle();
        assertEquals(0, receiver.getInterfaceHandle());
        receiver.setInterfaceHandle(-1);
        assertEquals(-1, receiver.getInterfaceHandle());

        eInterfaceHandle seven = new eInterfaceHandle(7);
        assertEquals(7, seven.getInterfaceHandle());
        assertEquals(new eInterfaceHandle(7), seven);
        assertEquals(new eInterfaceHandle(7).hashCode(), seven.hashCode());
        assertNotEquals(new eInterfaceHandle(8), seven);
        assertNotEquals(Integer.valueOf(7), seven);
        assertEquals("eInterfaceHandle[7]", seven.toString());

        seven.setInterfaceHandle(8);
        assertEquals(new eInterfaceHandle(8), seven, "equality follows the handle held now");
    }

    @Test
    void connectionInfoKeepsEveryArgumentInItsPlace() {
        eConnectionInfo info =
                new eConnectionInfo(42, "192.168.1.10", "10.0.0.1", "link", true, false, true, false, false);
        assertEquals(42, info.getValue());
        assertEquals("192.168.1.10", info.getFirstAddress());
        assertEquals("10.0.0.1", info.getSecondAddress());
        assertEquals("link", info.getText());
        boolean[] flags = {info.isFlag1(), info.isFlag2(), info.isFlag3(), info.isFlag4(), info.isFlag5()};
        assertArrayEquals(new boolean[] {true, false, true, false, false}, flags);
        assertEquals("eConnectionInfo[value=42, firstAddress=192.168.1.10, secondAddress=10.0.0.1, "
                + "text=\"link\", flags=10100]", info.toString());
    }

    /** Each row sets one flag alone; only that flag's getter may answer true. */
    @ParameterizedTest(name = "flag {0}")
    @MethodSource("singleFlags")
    void networkStatusKeepsEachFlagInItsPlace(int flag, boolean[] arguments, String shown) {
        eNetworkStatus status = new eNetworkStatus(arguments[0], arguments[1], arguments[2], arguments[3]);
        boolean[] read = {status.isFlag1(), status.isFlag2(), status.isFlag3(), status.isFlag4()};
        assertArrayEquals(arguments, read);
        assertEquals("eNetworkStatus[flags=" + shown + "]", status.toString());
    }

    static Stream<Arguments> singleFlags() {
        return Stream.of(
                Arguments.of(1, new boolean[] {true, false, false, false}, "1000"),
                Arguments.of(2, new boolean[] {false, true, false, false}, "0100"),
                Arguments.of(3, new boolean[] {false, false, true, false}, "0010"),
                Arguments.of(4, new boolean[] {false, false, false, true}, "0001"));
    }

    @Test
    void networkCapabilitiesKeepTheirOrder() {
        eNetworkCapabilities capabilities = new eNetworkCapabilities(1, -2, 3);
        assertEquals(1, capabilities.getValue1());
        assertEquals(-2, capabilities.getValue2());
        assertEquals(3, capabilities.getValue3());
        assertEquals("eNetworkCapabilities[1, -2, 3]", capabilities.toString());
    }

    private static String[] slots(String... names) {
        String[] slots = new String[10];
        Arrays.fill(slots, "");
        System.arraycopy(names, 0, slots, 0, names.length);
        return slots;
    }

    /** The count is unsigned and may exceed the ten slots of one event. */
    @ParameterizedTest(name = "count {0}")
    @MethodSource("adapterCounts")
    void networkAdaptersListTheNamesTheCountCovers(int count, String[] names, List<String> listed) {
        eNetworkAdapters adapters = new eNetworkAdapters(count, 5, names);
        assertEquals(count, adapters.getCount());
        assertEquals(5, adapters.getValue());
        assertEquals(listed, adapters.getAdapterNames());
    }

    static Stream<Arguments> adapterCounts() {
        List<String> ten = Arrays.asList(slots("a0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"));
        return Stream.of(
                Arguments.of(0, slots(), Collections.emptyList()),
                Arguments.of(2, slots("A", "B"), Arrays.asList("A", "B")),
                Arguments.of(10, ten.toArray(new String[0]), ten),
                Arguments.of(11, ten.toArray(new String[0]), ten),
                Arguments.of(-1, ten.toArray(new String[0]), ten),
                Arguments.of(3, null, Collections.emptyList()));
    }

    @Test
    void networkAdaptersCannotBeChangedThroughTheirArrays() {
        String[] names = slots("A", "B");
        eNetworkAdapters adapters = new eNetworkAdapters(2, 0, names);
        names[0] = "changed by the caller";
        adapters.getNames()[1] = "changed by a reader";
        assertArrayEquals(slots("A", "B"), adapters.getNames());
        assertEquals("eNetworkAdapters[count=2, value=0, names=[A, B]]", adapters.toString());
        assertEquals("eNetworkAdapters[count=4294967295, value=0, names=[]]",
                new eNetworkAdapters(-1, 0, new String[0]).toString());
    }

    /** Distinct values, so that a setter wired to the wrong field shows. */
    @Test
    void eachStatisticsSetterFillsItsOwnField() {
        eStatistics statistics = new eStatistics();
        statistics.setBytes_sent(1001);
        statistics.setBytes_received(1002);
        statistics.setPkts_sent(1003);
        statistics.setPkts_received(1004);
        statistics.setReserved1(1005);
        statistics.setConnectTime(-1);
        int[] read = {statistics.getBytes_sent(), statistics.getBytes_received(), statistics.getPkts_sent(),
                statistics.getPkts_received(), statistics.getReserved1(), statistics.getConnectTime()};
        assertArrayEquals(new int[] {1001, 1002, 1003, 1004, 1005, -1}, read);
        assertEquals("eStatistics[bytes_sent=1001, bytes_received=1002, pkts_sent=1003, pkts_received=1004, "
                + "reserved1=1005, connectTime=-1]", statistics.toString());
    }
}
