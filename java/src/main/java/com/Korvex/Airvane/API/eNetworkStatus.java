package com.Korvex.Airvane.API;

/** Network status that the service reports with the NetworkStatus event: four flags, whose meaning is the service's. */
public final class eNetworkStatus {
    private final boolean flag1;
    private final boolean flag2;
    private final boolean flag3;
    private final boolean flag4;

    /**
     * The status of one event, as the event thread builds it.
     *
     * @param flag1 the flag at offset 24 of the record
     * @param flag2 the flag at offset 28
     * @param flag3 the flag at offset 32
     * @param flag4 the flag at offset 36
     */
    public eNetworkStatus(boolean flag1, boolean flag2, boolean flag3, boolean flag4) {
        this.flag1 = flag1;
        this.flag2 = flag2;
        this.flag3 = flag3;
        this.flag4 = flag4;
    }

    /**
     * The record's flag at offset 24 (the simulated service: in range).
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag1() {
        return flag1;
    }

    /**
     * The record's flag at offset 28 (the simulated service: logged on).
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag2() {
        return flag2;
    }

    /**
     * The record's flag at offset 32 (the simulated service: transmitter on).
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag3() {
        return flag3;
    }

    /**
     * The record's flag at offset 36 (the simulated service: congested).
     *
     * @return true when the low 8 bits of its 32-bit value are not zero
     */
    public boolean isFlag4() {
        return flag4;
    }

    @Override
    public String toString() {
        return "eNetworkStatus[flags=" + Texts.flags(flag1, flag2, flag3, flag4) + "]";
    }
}
