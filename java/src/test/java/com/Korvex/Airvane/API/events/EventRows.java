package com.Korvex.Airvane.API.events;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;

import com.Korvex.Airvane.API.eConnectionInfo;
import com.Korvex.Airvane.API.eNetworkAdapters;
import com.Korvex.Airvane.API.eNetworkCapabilities;
import com.Korvex.Airvane.API.eNetworkStatus;

/**
 * The table of event records for all 36 codes, the same as the C++ tests' table: each row a record
 * crafted at its documented offsets and the arguments its listener method must receive. Distinct values
 * in every field make a swapped, dropped or misread argument show; further rows hold the edges (all bits
 * set, signs, texts, counts).
 */
final class EventRows {
    private EventRows() {
    }

    /** One row: {@code listenerMethod} is the eWirelessListener method the event reaches. */
    record Row(String name, RecordBytes record, String listenerMethod, List<Object> arguments) {
        @Override
        public String toString() {
            return name;
        }
    }

    /** A value object the listener must receive, by its getters' results in constructor order. */
    record ValueOf(Class<?> type, List<Object> fields) {
    }

    /**
     * Fails unless {@code method} and {@code arguments} are what the row's listener method must receive:
     * the same boxed types (an int must not arrive as a long or a byte), the same bytes, and value objects
     * of the expected class (of the expected class loader, too) with the expected getters' results.
     */
    static void assertHeard(Row row, String method, Object[] arguments) {
        assertEquals(row.listenerMethod(), method, row.name());
        assertEquals(row.arguments().size(), arguments.length, row.name() + ": arguments");
        for (int i = 0; i < arguments.length; i++) {
            String where = row.name() + ": argument " + (i + 1);
            Object expected = row.arguments().get(i);
            Object actual = arguments[i];
            if (expected instanceof byte[] bytes) {
                assertArrayEquals(bytes, (byte[]) actual, where);
            } else if (expected instanceof ValueOf value) {
                assertEquals(value.type(), actual == null ? null : actual.getClass(), where);
                assertEquals(value.fields(), fieldsOf(actual), where);
            } else {
                assertEquals(expected.getClass(), actual == null ? null : actual.getClass(), where + " type");
                assertEquals(expected, actual, where);
            }
        }
    }

    /** The getters of a received value object, in the order of its constructor's parameters. */
    static List<Object> fieldsOf(Object value) {
        if (value instanceof eConnectionInfo info) {
            return List.of(info.getValue(), info.getFirstAddress(), info.getSecondAddress(), info.getText(),
                    info.isFlag1(), info.isFlag2(), info.isFlag3(), info.isFlag4(), info.isFlag5());
        }
        if (value instanceof eNetworkCapabilities capabilities) {
            return List.of(capabilities.getValue1(), capabilities.getValue2(), capabilities.getValue3());
        }
        if (value instanceof eNetworkStatus status) {
            return List.of(status.isFlag1(), status.isFlag2(), status.isFlag3(), status.isFlag4());
        }
        if (value instanceof eNetworkAdapters adapters) {
            return List.of(adapters.getCount(), adapters.getValue(), Arrays.asList(adapters.getNames()));
        }
        throw new AssertionError("not a value object: " + value);
    }

    // Texts with units outside the basic plane (surrogate pairs), beyond ASCII, and lone surrogates: the
    // units must arrive exactly, with no code-page conversion on the way.
    static final String WIDE_TEXT = "Net \uD83D\uDCE1 \u00E9\u4E2D";
    static final String LONE_SURROGATE = "a\uD800b\uDFFF";
    static final String SUPPLEMENTARY_ONLY = "\uD800\uDC00\uDBFF\uDFFF";

    /** Header values that differ from each other and from every payload field: code * 100 + n. */
    static int p(int code, int n) {
        return code * 100 + n;
    }

    static RecordBytes header(int code) {
        return new RecordBytes(code).params(p(code, 1), p(code, 2), p(code, 3), p(code, 4));
    }

    static byte[] byteRange(int first) {
        byte[] bytes = new byte[128];
        for (int i = 0; i < 128; i++) {
            bytes[i] = (byte) (first + i);
        }
        return bytes;
    }

    /** Adapter names lie in slots of 256 bytes from offset 32. */
    static int slot(int index) {
        return 32 + 256 * index;
    }

    /** 128 units with no NUL among them: the slot's last unit is not a terminator. */
    static String fullSlot() {
        StringBuilder units = new StringBuilder();
        for (int i = 0; i < 128; i++) {
            units.append((char) ('a' + i % 26));
        }
        return units.toString();
    }

    /** A name of 127 units, the most a slot holds with its terminator, ending in a surrogate pair. */
    static String longestName() {
        return "n".repeat(125) + "\uD83D\uDCE1";
    }

    private static final List<Row> ROWS = build();

    static List<Row> rows() {
        return ROWS;
    }

    private static List<Row> build() {
        List<Row> rows = new ArrayList<>();
        plainRows(rows);
        objectRows(rows);
        modemRows(rows);
        return Collections.unmodifiableList(rows);
    }

    private static void add(List<Row> rows, String name, RecordBytes record, String listener, Object... arguments) {
        rows.add(new Row(name, record, listener, Arrays.asList(arguments)));
    }

    private static void plainRows(List<Row> rows) {
        // 257: the text counts only when TextLength is above zero; its length always comes from the NUL.
        add(rows, "AdapterInitialized_TextLength5", header(257).textLength(5).text(24, "abc"),
                "onAdapterInitialized", p(257, 1), "abc");
        add(rows, "AdapterInitialized_TextLength0", header(257).textLength(0).text(24, "abc"),
                "onAdapterInitialized", p(257, 1), "");
        add(rows, "AdapterInitialized_TextLengthMinus1", header(257).textLength(-1).text(24, "abc"),
                "onAdapterInitialized", p(257, 1), "");
        add(rows, "AdapterInitialized_TextLengthMostNegative",
                header(257).textLength(Integer.MIN_VALUE).text(24, "abc"), "onAdapterInitialized", p(257, 1), "");
        add(rows, "AdapterInitialized_TextLength1WideText", header(257).textLength(1).text(24, WIDE_TEXT),
                "onAdapterInitialized", p(257, 1), WIDE_TEXT);
        add(rows, "AdapterResetInProgress", header(258), "onAdapterResetInProgress", p(258, 1));
        add(rows, "BatteryMode", header(259), "onBatteryMode", p(259, 1), p(259, 2), p(259, 3));
        add(rows, "BatteryStrength", header(260), "onBatteryStrength", p(260, 1), p(260, 2), p(260, 3), p(260, 4));
        add(rows, "BatteryStrength_AllBitsSet", new RecordBytes(260).params(0xFFFFFFFFL, 0x80000000L, 0x7FFFFFFF,
                0xFFFFFFFEL), "onBatteryStrength", -1, Integer.MIN_VALUE, Integer.MAX_VALUE, -2);
        add(rows, "ChangePassword", header(261), "onChangePassword", p(261, 1), p(261, 2));
        add(rows, "CloseInterface", header(264), "onCloseInterface", p(264, 1), p(264, 2));
        add(rows, "DisableTransmitter", header(266), "onDisableTransmitter", p(266, 1), p(266, 2));
        add(rows, "EnableTransmitter", header(267), "onEnableTransmitter", p(267, 1), p(267, 2));
        add(rows, "HardwareEvent", header(271), "onHardwareEvent", p(271, 1), p(271, 3));
        // TextLength is read by 257 alone: the other text events take their text whatever it says.
        add(rows, "Logon", header(272).textLength(0).text(24, WIDE_TEXT), "onLogon", p(272, 1), p(272, 2), WIDE_TEXT);
        add(rows, "Logon_EmptyText", header(272).textLength(-1).text(24, ""), "onLogon", p(272, 1), p(272, 2), "");
        add(rows, "Logoff", header(273), "onLogoff", p(273, 1), p(273, 2));
        add(rows, "NetworkMessage", header(275).text(24, LONE_SURROGATE), "onNetworkMessage", p(275, 1),
                LONE_SURROGATE);
        add(rows, "NetworkSpecific", header(276).text(24, "specific"), "onNetworkSpecific", p(276, 1), p(276, 2),
                p(276, 3), "specific");
        add(rows, "NetworkCongested", header(278), "onNetworkCongested", p(278, 1));
        add(rows, "NetworkInRange", header(279), "onNetworkInRange", p(279, 1));
        add(rows, "NetworkInRange_AllBitsSet", new RecordBytes(279).params(0xFFFFFFFFL, 0, 0, 0), "onNetworkInRange",
                -1);
        add(rows, "NetworkNoLongerCongested", header(280), "onNetworkNoLongerCongested", p(280, 1));
        add(rows, "NetworkOutOfRange", header(281), "onNetworkOutOfRange", p(281, 1));
        add(rows, "OpenInterface", header(283).text(24, SUPPLEMENTARY_ONLY), "onOpenInterface", p(283, 1), p(283, 2),
                p(283, 3), SUPPLEMENTARY_ONLY);
        add(rows, "PacketReceived", header(285), "onPacketReceived", p(285, 1), p(285, 3));
        add(rows, "PacketTransmitted", header(286), "onPacketTransmitted", p(286, 1), p(286, 3));
        add(rows, "PacketReceiveFailed", header(287), "onPacketReceiveFailed", p(287, 1), p(287, 2), p(287, 3));
        add(rows, "PacketTransmitFailed", header(288), "onPacketTransmitFailed", p(288, 1), p(288, 2), p(288, 3));
        add(rows, "RedialAttempt", header(289), "onRedialAttempt", p(289, 1), p(289, 2));
        add(rows, "ResumeInterface", header(292), "onResumeInterface", p(292, 1), p(292, 2));
        add(rows, "SetActiveInterface", header(293), "onSetActiveInterface", p(293, 1), p(293, 2), p(293, 4),
                p(293, 3));
        add(rows, "Shutdown", header(295), "onShutdown");
        add(rows, "SignalQuality", header(296), "onSignalQuality", p(296, 1), p(296, 2), p(296, 3), p(296, 4));
        add(rows, "SignalStrength", header(297), "onSignalStrength", p(297, 1), p(297, 2), p(297, 3), p(297, 4));
        add(rows, "SuspendInterface", header(298), "onSuspendInterface", p(298, 1), p(298, 2));
        add(rows, "RadiusAuthentication", header(300), "onRadiusAuthentication", p(300, 1), p(300, 2));
    }

    private static RecordBytes connectionRecord(int value, int[] first, int[] second, long[] flags, String text) {
        RecordBytes record = header(262).u32(24, value);
        for (int i = 0; i < 4; i++) {
            record.u8(28 + i, first[i]).u8(32 + i, second[i]);
        }
        for (int i = 0; i < flags.length; i++) {
            record.u32(36 + 4 * i, flags[i]);
        }
        return record.text(56, text);
    }

    private static ValueOf connectionInfo(int value, String first, String second, String text, boolean... flags) {
        List<Object> fields = new ArrayList<>(List.of(value, first, second, text));
        for (boolean flag : flags) {
            fields.add(flag);
        }
        return new ValueOf(eConnectionInfo.class, fields);
    }

    private static ValueOf adapters(int count, int value, String... names) {
        List<String> ten = new ArrayList<>(Arrays.asList(names));
        while (ten.size() < 10) {
            ten.add("");
        }
        return new ValueOf(eNetworkAdapters.class, List.of(count, value, ten));
    }

    private static void objectRows(List<Row> rows) {
        // Five flags at 36 to 52; three rows give each flag a different pattern of true and false, so that
        // flags passed in the wrong order show in at least one of them. A flag is the low 8 bits of its field.
        add(rows, "ConnectionInfo",
                connectionRecord(262024, new int[] {0xC0, 0xA8, 0x01, 0x0A}, new int[] {0x0A, 0, 0, 0x01},
                        new long[] {1, 0, 1, 0, 256}, WIDE_TEXT),
                "onConnectionInfo", p(262, 1), p(262, 2),
                connectionInfo(262024, "192.168.1.10", "10.0.0.1", WIDE_TEXT, true, false, true, false, false));
        add(rows, "ConnectionInfo_ZeroAddressEmptyText",
                connectionRecord(-1, new int[] {0, 0, 0, 0}, new int[] {0xFF, 0xFF, 0xFF, 0xFF},
                        new long[] {0x100, 0xFF, 0x80000001L, 0xFFFFFF00L, 2}, ""),
                "onConnectionInfo", p(262, 1), p(262, 2),
                connectionInfo(-1, "0.0.0.0", "255.255.255.255", "", false, true, true, false, true));
        add(rows, "ConnectionInfo_LastFlagOnly",
                connectionRecord(Integer.MIN_VALUE, new int[] {0x7F, 0, 0, 0x01}, new int[] {1, 2, 3, 4},
                        new long[] {0, 0x1000000, 0, 0x10000, 0x7FFFFF80}, "x"),
                "onConnectionInfo", p(262, 1), p(262, 2),
                connectionInfo(Integer.MIN_VALUE, "127.0.0.1", "1.2.3.4", "x", false, false, false, false, true));

        add(rows, "NetworkCapabilities", header(274).u32(24, 274024).u32(28, 274028).u32(32, 274032),
                "onNetworkCapabilities", p(274, 1), p(274, 2),
                new ValueOf(eNetworkCapabilities.class, List.of(274024, 274028, 274032)));
        add(rows, "NetworkCapabilities_AllBitsSet", header(274).u32(24, 0xFFFFFFFFL).u32(28, 0x80000000L).u32(32, 0),
                "onNetworkCapabilities", p(274, 1), p(274, 2),
                new ValueOf(eNetworkCapabilities.class, List.of(-1, Integer.MIN_VALUE, 0)));

        // Two rows give the four flags four different patterns.
        add(rows, "NetworkStatus", header(277).u32(24, 1).u32(28, 0xFF).u32(32, 0x100).u32(36, 0), "onNetworkStatus",
                p(277, 1), p(277, 2), new ValueOf(eNetworkStatus.class, List.of(true, true, false, false)));
        add(rows, "NetworkStatus_LowBitsOnly",
                header(277).u32(24, 0x80000001L).u32(28, 0xFFFFFF00L).u32(32, 2).u32(36, 0x10000), "onNetworkStatus",
                p(277, 1), p(277, 2), new ValueOf(eNetworkStatus.class, List.of(true, false, true, false)));

        // Adapters: the array always has 10 elements; the count is the number of names delivered.
        add(rows, "NetworkAdapters_Count0", header(301).u32(24, 0).u32(28, 301028).text(slot(0), "unread"),
                "onNetworkAdapters", p(301, 1), p(301, 2), adapters(0, 301028));
        add(rows, "NetworkAdapters_Count2",
                header(301).u32(24, 2).u32(28, 301029).text(slot(0), "A").text(slot(1), "B").text(slot(2), "C"),
                "onNetworkAdapters", p(301, 1), p(301, 2), adapters(2, 301029, "A", "B"));
        {
            RecordBytes record = header(301).u32(24, 10).u32(28, 0xFFFFFFFFL);
            String[] names = new String[10];
            for (int i = 0; i < 9; i++) {
                names[i] = (i % 2 != 0 ? "wlan \uD83D\uDCF6 " : "eth") + i;
            }
            names[9] = longestName();
            for (int i = 0; i < 10; i++) {
                record.text(slot(i), names[i]);
            }
            add(rows, "NetworkAdapters_Count10", record, "onNetworkAdapters", p(301, 1), p(301, 2),
                    adapters(10, -1, names));
        }
        {
            // Eleven names: the eleventh is not read. The first slot holds no NUL: only its 127 units count.
            RecordBytes record = header(301).u32(24, 11).u32(28, 301031).units(slot(0), fullSlot());
            String[] names = new String[10];
            names[0] = fullSlot().substring(0, 127);
            for (int i = 1; i < 11; i++) {
                record.text(slot(i), "slot" + i);
            }
            for (int i = 1; i < 10; i++) {
                names[i] = "slot" + i;
            }
            add(rows, "NetworkAdapters_Count11", record, "onNetworkAdapters", p(301, 1), p(301, 2),
                    adapters(10, 301031, names));
        }
        {
            // The count is unsigned: all bits set is a large number, not a negative one.
            RecordBytes record = header(301).u32(24, 0xFFFFFFFFL).u32(28, 301032);
            String[] names = new String[10];
            for (int i = 0; i < 10; i++) {
                names[i] = "n" + i;
                record.text(slot(i), names[i]);
            }
            add(rows, "NetworkAdapters_CountAllBitsSet", record, "onNetworkAdapters", p(301, 1), p(301, 2),
                    adapters(10, 301032, names));
        }
    }

    private static byte b(int value) {
        return (byte) value;
    }

    private static void modemRows(List<Row> rows) {
        // Every field its own value; the byte at 33 is padding and must not be read.
        add(rows, "RFModemStatus",
                header(302).u8(24, 0xF0).u8(25, 0x19).u8(26, 0x1A).u8(27, 0x1B).u8(28, 0x1C).u8(29, 0x1D)
                        .u8(30, 0x1E).u8(31, 0x1F).u8(32, 0x20).u8(33, 0x21).u16(34, 0x1234).u16(36, 0x2345)
                        .u16(38, 0x3456).bytes(40, byteRange(0)),
                "onRFModemStatus", p(302, 1), p(302, 2), b(0x1B), b(0x1E), b(0x1C), b(0x20), 0xF0, b(0x1D), b(0x1A),
                b(0x1F), b(0x19), 0x3456, 0x2345, 0x1234, byteRange(0));
        // High bits: a byte keeps its sign, the unsigned 8- and 16-bit fields never turn negative.
        add(rows, "RFModemStatus_HighBits",
                header(302).u8(24, 0xFF).u8(25, 0x80).u8(26, 0x81).u8(27, 0xFF).u8(28, 0x90).u8(29, 0xA0)
                        .u8(30, 0xB0).u8(31, 0xC0).u8(32, 0xFE).u8(33, 0xFF).u16(34, 0xFFFF).u16(36, 0x8000)
                        .u16(38, 0xFFFE).bytes(40, byteRange(128)),
                "onRFModemStatus", p(302, 1), p(302, 2), b(-1), b(-80), b(-112), b(-2), 255, b(-96), b(-127), b(-64),
                b(-128), 0xFFFE, 0x8000, 0xFFFF, byteRange(128));

        add(rows, "RFModemStatistics",
                header(303).u16(24, 0x0124).u16(26, 0x0126).u16(28, 0x0128).u16(30, 0x0130).u16(32, 0x0132)
                        .u16(34, 0x0134).u32(36, 5).u16(40, 0x0140).u16(42, 0x0142).u16(44, 0x0144)
                        .bytes(46, byteRange(0)),
                "onRFModemStatistics", p(303, 1), p(303, 2), 0x126, 0x132, 0x124, 0x140, 0x142, 0x128, 0x144, 0x130,
                5L, byteRange(0));
        add(rows, "RFModemStatistics_HighBits",
                header(303).u16(24, 0xFFFF).u16(26, 0x8000).u16(28, 0x8001).u16(30, 0xFFFE).u16(32, 0x9000)
                        .u16(34, 0xFFFF).u32(36, 0xFFFFFFFFL).u16(40, 0xA000).u16(42, 0xB000).u16(44, 0xC000)
                        .bytes(46, byteRange(128)),
                "onRFModemStatistics", p(303, 1), p(303, 2), 0x8000, 0x9000, 0xFFFF, 0xA000, 0xB000, 0x8001, 0xC000,
                0xFFFE, 4294967295L, byteRange(128));
        add(rows, "RFModemStatistics_LongTopBit", header(303).u32(36, 0x80000000L).bytes(46, byteRange(64)),
                "onRFModemStatistics", p(303, 1), p(303, 2), 0, 0, 0, 0, 0, 0, 0, 0, 2147483648L, byteRange(64));
    }
}
