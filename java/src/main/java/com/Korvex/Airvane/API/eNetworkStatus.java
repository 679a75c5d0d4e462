package com.Korvex.Airvane.API;

/** Network status that the service reports with the NetworkStatus event: four flags. */
public final class eNetworkStatus {
    private final boolean flag1;
    private final boolean flag2;
    private final boolean flag3;
    private final boolean flag4;

    public eNetworkStatus(boolean flag1, boolean flag2, boolean flag3, boolean flag4) {
        this.flag1 = flag1;
        this.flag2 = flag2;
        this.flag3 = flag3;
        this.flag4 = flag4;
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

    @Override
    public String toString() {
        return "eNetworkStatus[flags=" + Texts.flags(flag1, flag2, flag3, flag4) + "]";
    }
}
