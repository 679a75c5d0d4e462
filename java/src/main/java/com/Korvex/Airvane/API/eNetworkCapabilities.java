package com.Korvex.Airvane.API;

/**
 * Network capabilities that the service reports with the NetworkCapabilities event: three values, whose
 * meaning is the service's.
 */
public final class eNetworkCapabilities {
    private final int value1;
    private final int value2;
    private final int value3;

    /**
     * The capabilities of one event, as the event thread builds them.
     *
     * @param value1 the record's value at offset 24
     * @param value2 the record's value at offset 28
     * @param value3 the record's value at offset 32
     */
    public eNetworkCapabilities(int value1, int value2, int value3) {
        this.value1 = value1;
        this.value2 = value2;
        this.value3 = value3;
    }

    /**
     * The record's value at offset 24 (the simulated service: the largest packet, in bytes).
     *
     * @return the value, unchanged
     */
    public int getValue1() {
        return value1;
    }

    /**
     * The record's value at offset 28 (the simulated service: the bit rate, in bit/s).
     *
     * @return the value, unchanged
     */
    public int getValue2() {
        return value2;
    }

    /**
     * The record's value at offset 32 (the simulated service: the number of channels).
     *
     * @return the value, unchanged
     */
    public int getValue3() {
        return value3;
    }

    @Override
    public String toString() {
        return "eNetworkCapabilities[" + value1 + ", " + value2 + ", " + value3 + "]";
    }
}
