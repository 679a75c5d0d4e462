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

    /**
     * The connection information of one event, as the event thread builds it.
     *
     * @param value the value at offset 24 of the record
     * @param firstAddress the address at offset 28, in dotted-decimal form
     * @param secondAddress the address at offset 32, in dotted-decimal form
     * @param text the record's text at offset 56
     * @param flag1 the flag at offset 36
     * @param flag2 the flag at offset 40
     * @param flag3 the flag at offset 44
     * @param flag4 the flag at offset 48
     * @param flag5 the flag at offset 52
     */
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

    /**
     * The record's value at offset 24.
     *
     * @return the value, unchanged
     */
    public int getValue() {
        return value;
    }

    /**
     * The address the record carries first (at offset 28); the simulated service puts the active
     * interface's own address there.
     *
     * @return the address in dotted-decimal form, "192.168.1.10"
     */
    public String getFirstAddress() {
        return firstAddress;
    }

    /**
     * The address the record carries second (at offset 32); the simulated service puts the gateway there.
     *
     * @return the address in dotted-decimal form
     */
    public String getSecondAddress() {
        return secondAddress;
    }

    /**
     * The record's text (at offset 56).
     *
     * @return the text, "" when the record carries an empty one
     */
    public String getText() {
        return text;
    }

    /**
     * The record's flag at offset 36.
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag1() {
        return flag1;
    }

    /**
     * The record's flag at offset 40.
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag2() {
        return flag2;
    }

    /**
     * The record's flag at offset 44.
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag3() {
        return flag3;
    }

    /**
     * The record's flag at offset 48.
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag4() {
        return flag4;
    }

    /**
     * The record's flag at offset 52.
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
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
