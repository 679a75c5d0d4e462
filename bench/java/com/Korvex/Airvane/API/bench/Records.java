package com.Korvex.Airvane.API.bench;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;

/** The records the benchmarks post, laid out as the service lays them out; Param1 carries a sequence number. */
final class Records {
    static final int IN_RANGE = 279;
    static final int LOGON = 272;
    static final int CONNECTION_INFO = 262;
    static final int[] CODES = {IN_RANGE, LOGON, CONNECTION_INFO};

    private Records() {
    }

    static String name(int code) {
        return switch (code) {
            case IN_RANGE -> "279 NetworkInRange (plain)";
            case LOGON -> "272 Logon (string)";
            case CONNECTION_INFO -> "262 ConnectionInfo (object)";
            default -> Integer.toString(code);
        };
    }

    static byte[] record(int code, int sequence) {
        ByteBuffer b = ByteBuffer.allocate(code == CONNECTION_INFO ? 80 : 64).order(ByteOrder.LITTLE_ENDIAN);
        b.putInt(0, code).putInt(4, sequence).putInt(8, 2);
        if (code == LOGON) {
            putText(b, 24, "user@example");
        } else if (code == CONNECTION_INFO) {
            b.putInt(24, 7);
            b.put(28, (byte) 192).put(29, (byte) 168).put(30, (byte) 1).put(31, (byte) 10);
            b.put(32, (byte) 10).put(33, (byte) 0).put(34, (byte) 0).put(35, (byte) 1);
            for (int i = 0; i < 5; i++) {
                b.putInt(36 + 4 * i, i % 2 == 0 ? 1 : 0);
            }
            putText(b, 56, "connection");
        }
        return b.array();
    }

    private static void putText(ByteBuffer b, int offset, String text) {
        byte[] units = text.getBytes(StandardCharsets.UTF_16LE);
        b.put(offset, units);  // the zero unit behind it is already there
    }
}
