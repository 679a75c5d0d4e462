package com.Korvex.Airvane.API;

/**
 * Connection information that the service reports with the ConnectionInfo event.
 *
 * <p>The two addresses are IPv4 addresses in dotted-decimal form ("192.168.1.10"). The service gives the
 * value, the text and the five flags no documented meaning, so they keep neutral names.
 */
public final class eConnectionInfo {
    private final int value;
    private final String firstAddress;
    private final String secondAddress;
    private final String text;
    private final boolean flag1;
    private final boolean flag2;
    private final boolean flag3;
    private final boolean flag4;
    private final boolean flag5;

    public eConnectionInfo(int value, String firstAddress, String secondAddress, String text,
            boolean flag1, boolean flag2, boolean flag3, boolean flag4, boolean flag5) {
        this.value = value;
        this.firstAddress = firstAddress;
        this.secondAddress = secondAddress;
        this.text = text;
        this.flag1 = flag1;
        this.flag2 = flag2;
        this.flag3 = flag3;
        this.flag4 = flag4;
        this.flag5 = flag5;
    }

    public int getValue() {
        return value;
    }

    /** The address the record carries first (at offset 28). */
    public String getFirstAddress() {
        return firstAddress;
    }

    /** The address the record carries second (at offset 32). */
    public String getSecondAddress() {
        return secondAddress;
    }

    public String getText() {
        return text;
    }

    public boolean isFlag1() {
        return flag1;
    }

    public boolean isFlag2() {
        return flag2;
    }

    public boolean isFlag3() {
        return flag3;
    }

    public boolean isFlag4() {
        return flag4;
    }

    public boolean isFlag5() {
        return flag5;
    }

    @Override
    public String toString() {
        return "eConnectionInfo[value=" + value + ", firstAddress=" + firstAddress
                + ", secondAddress=" + secondAddress + ", text=" + Texts.quote(text)
                + ", flags=" + Texts.flags(flag1, flag2, flag3, flag4, flag5) + "]";
    }
}
