package com.Korvex.Airvane.API.soak;

import java.util.Arrays;
import java.util.SplittableRandom;

/**
 * Event records of random types with random payloads, each spanning the layout of its type as the service
 * promises (the header, the fixed payload, every text up to its terminating zero unit), and the marker
 * record that ends a batch of them. Offsets and sizes are the service's record layout.
 */
final class SoakRecords {
    /** Param1 of the marker, an eMsg_NetworkInRange (279) that no random record carries. */
    static final int MARKER = 0x6D61726B;
    static final int MARKER_CODE = 279;

    /** The 36 type codes that have an event. */
    static final int[] EVENT_CODES = {257, 258, 259, 260, 261, 262, 264, 266, 267, 271, 272, 273, 274, 275, 276, 277,
        278, 279, 280, 281, 283, 285, 286, 287, 288, 289, 292, 293, 295, 296, 297, 298, 300, 301, 302, 303};
    /** Codes of the event range without an event, and codes just outside it. */
    static final int[] OTHER_CODES = {0, 256, 263, 265, 268, 269, 270, 282, 284, 290, 291, 294, 299, 304, -1};

    record Event(byte[] record, long wparam, boolean reachesJava) {
    }

    private final SplittableRandom random;

    SoakRecords(long seed) {
        random = new SplittableRandom(seed);
    }

    /** Mostly types with an event; now and then a refused wParam of 0; payloads of 0 to 600 random bytes. */
    Event next() {
        boolean withEvent = random.nextInt(100) < 90;
        int code = withEvent ? EVENT_CODES[random.nextInt(EVENT_CODES.length)]
                : OTHER_CODES[random.nextInt(OTHER_CODES.length)];
        byte[] bytes = new byte[24 + random.nextInt(601)];
        random.nextBytes(bytes);
        putInt(bytes, 0, code);
        if (code == MARKER_CODE && getInt(bytes, 4) == MARKER) {
            bytes[4] ^= 1;
        }
        if (code == 301) {
            bytes = Arrays.copyOf(bytes, Math.max(bytes.length, 28));
            putInt(bytes, 24, random.nextInt(13));  // mostly a count the array holds, now and then one it does not
        }
        long wparam = random.nextInt(100) < 3 ? 0 : 1 + random.nextInt(Integer.MAX_VALUE);
        return new Event(conforming(bytes), wparam, withEvent && wparam != 0);
    }

    static byte[] marker() {
        byte[] bytes = new byte[24];
        putInt(bytes, 0, MARKER_CODE);
        putInt(bytes, 4, MARKER);
        return bytes;
    }

    /** An eMsg_NetworkInRange with this Param1. */
    static byte[] inRange(int param1) {
        byte[] bytes = new byte[24];
        putInt(bytes, 0, 279);
        putInt(bytes, 4, param1);
        return bytes;
    }

    /** The bytes, padded with zeros only as far as their type's layout needs. */
    static byte[] conforming(byte[] bytes) {
        byte[] record = padTo(bytes, 24);
        switch (getInt(record, 0)) {
            case 257:
                return getInt(record, 20) > 0 ? terminated(record, 24) : record;
            case 272, 275, 276, 283:
                return terminated(record, 24);
            case 262:
                return terminated(record, 56);
            case 274:
                return padTo(record, 36);
            case 277:
                return padTo(record, 40);
            case 301: {
                record = padTo(record, 32);
                long names = Math.min(Integer.toUnsignedLong(getInt(record, 24)), 10);
                return padTo(record, 32 + 256 * (int) names);
            }
            case 302:
                return padTo(record, 168);
            case 303:
                return padTo(record, 174);
            default:
                return record;
        }
    }

    private static byte[] terminated(byte[] bytes, int offset) {
        byte[] record = padTo(bytes, offset);
        for (int at = offset; at + 1 < record.length; at += 2) {
            if (record[at] == 0 && record[at + 1] == 0) {
                return record;
            }
        }
        int units = (record.length - offset + 1) / 2;
        return Arrays.copyOf(record, offset + 2 * units + 2);
    }

    private static byte[] padTo(byte[] bytes, int size) {
        return bytes.length >= size ? bytes : Arrays.copyOf(bytes, size);
    }

    static void putInt(byte[] bytes, int offset, int value) {
        for (int i = 0; i < 4; i++) {
            bytes[offset + i] = (byte) (value >>> (8 * i));
        }
    }

    static int getInt(byte[] bytes, int offset) {
        int value = 0;
        for (int i = 0; i < 4; i++) {
            value |= (bytes[offset + i] & 0xFF) << (8 * i);
        }
        return value;
    }
}
