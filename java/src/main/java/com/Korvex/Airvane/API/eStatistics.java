package com.Korvex.Airvane.API;

/**
 * Traffic statistics of one interface, filled by {@link eWirelessAPI#eGetStatistics} through the six
 * setters. The setters keep the service's field names, underscores included, because the native library
 * looks them up by those names; the getters mirror them. The units belong to the service.
 */
public class eStatistics {
    private volatile int bytesSent;
    private volatile int bytesReceived;
    private volatile int pktsSent;
    private volatile int pktsReceived;
    private volatile int reserved1;
    private volatile int connectTime;

    public void setBytes_sent(int value) {
        bytesSent = value;
    }

    public void setBytes_received(int value) {
        bytesReceived = value;
    }

    public void setPkts_sent(int value) {
        pktsSent = value;
    }

    public void setPkts_received(int value) {
        pktsReceived = value;
    }

    public void setReserved1(int value) {
        reserved1 = value;
    }

    public void setConnectTime(int value) {
        connectTime = value;
    }

    public int getBytes_sent() {
        return bytesSent;
    }

    public int getBytes_received() {
        return bytesReceived;
    }

    public int getPkts_sent() {
        return pktsSent;
    }

    public int getPkts_received() {
        return pktsReceived;
    }

    public int getReserved1() {
        return reserved1;
    }

    public int getConnectTime() {
        return connectTime;
    }

    @Override
    public String toString() {
        return "eStatistics[bytes_sent=" + bytesSent + ", bytes_received=" + bytesReceived
                + ", pkts_sent=" + pktsSent + ", pkts_received=" + pktsReceived
                + ", reserved1=" + reserved1 + ", connectTime=" + connectTime + "]";
    }
}
