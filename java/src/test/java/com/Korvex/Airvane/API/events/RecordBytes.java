package com.Korvex.Airvane.API.events;

import java.util.Arrays;

/**
 * An event record crafted byte by byte at its documented offsets, little-endian, so that the bridge's
 * reading of the layout is checked against the layout itself. Each setter grows the record to cover the
 * field it writes.
 */
final class RecordBytes {
    private byte[] bytes = new byte[24];

    /** A header of 24 bytes: the type, four zero parameters and a zero TextLength. */
    RecordBytes(int type) {
        u32(0, type);
    }

    RecordBytes u8(int offset, int value) {
        room(offset + 1);
        bytes[offset] = (byte) value;
        return this;
    }

    RecordBytes u16(int offset, int value) {
        return u8(offset, value).u8(offset + 1, value >>> 8);
    }

    RecordBytes u32(int offset, long value) {
        return u16(offset, (int) value).u16(offset + 2, (int) (value >>> 16));
    }

    RecordBytes params(long p1, long p2, long p3, long p4) {
        return u32(4, p1).u32(8, p2).u32(12, p3).u32(16, p4);
    }

    RecordBytes textLength(int length) {
        return u32(20, length);
    }

    /** The UTF-16 units of {@code text} followed by a NUL unit. */
    RecordBytes text(int offset, String text) {
        units(offset, text);
        return u16(offset + 2 * text.length(), 0);
    }

    /** The UTF-16 units of {@code text} with no terminator of their own. */
    RecordBytes units(int offset, String text) {
        for (int i = 0; i < text.length(); i++) {
            u16(offset + 2 * i, text.charAt(i));
        }
        return this;
    }

    RecordBytes bytes(int offset, byte[] data) {
        room(offset + data.length);
        System.arraycopy(data, 0, bytes, offset, data.length);
        return this;
    }

    RecordBytes room(int size) {
        if (bytes.length < size) {
            bytes = Arrays.copyOf(bytes, size);
        }
        return this;
    }

    int type() {
        return (bytes[0] & 0xFF) | (bytes[1] & 0xFF) << 8 | (bytes[2] & 0xFF) << 16 | (bytes[3] & 0xFF) << 24;
    }

    byte[] toByteArray() {
        return bytes.clone();
    }

    /** For messages: the size and the type. */
    @Override
    public String toString() {
        return "record type " + Integer.toUnsignedString(type()) + ", " + bytes.length + " bytes";
    }
}
