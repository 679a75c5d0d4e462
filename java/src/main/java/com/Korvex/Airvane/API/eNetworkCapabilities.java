package com.Korvex.Airvane.API;

/** Network capabilities that the service reports with the NetworkCapabilities event: three values. */
public final class eNetworkCapabilities {
    private final int value1;
    private final int value2;
    private final int value3;

    public eNetworkCapabilities(int value1, int value2, int value3) {
        this.value1 = value1;
        this.value2 = value2;
        this.value3 = value3;
    }

    public int getValue1() {
        return value1;
    }

    public int getValue2() {
        return value2;
    }

    public int getValue3() {
        return value3;
    }

    @Override
    public String toString() {
        return "eNetworkCapabilities[" + value1 + ", " + value2 + ", " + value3 + "]";
    }
}
