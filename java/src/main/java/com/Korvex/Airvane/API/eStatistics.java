package com.Korvex.Airvane.API;

/**
 * Traffic statistics of one interface, filled by {@link eWirelessAPI#eGetStatistics} through the six
 * setters. The setters keep the service's field names, underscores included, because the native library
 * looks them up by those names; the getters mirror them. The units belong to the service (the simulated
 * service counts bytes, packets and seconds). A subclass may override the setters to see each value arrive.
 */
public class eStatistics {
    /** Statistics holding 0 everywhere, to be filled by {@link eWirelessAPI#eGetStatistics}. */
    public eStatistics() {
    }

    private volatile int bytesSent;
    private volatile int bytesReceived;
    private volatile int pktsSent;
    private volatile int pktsReceived;
    private volatile int reserved1;
    private volatile int connectTime;

    /**
     * Stores the counter of bytes sent; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setBytes_sent(int value) {
        bytesSent = value;
    }

    /**
     * Stores the counter of bytes received; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setBytes_received(int value) {
        bytesReceived = value;
    }

    /**
     * Stores the counter of packets sent; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setPkts_sent(int value) {
        pktsSent = value;
    }

    /**
     * Stores the counter of packets received; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setPkts_received(int value) {
        pktsReceived = value;
    }

    /**
     * Stores the value that the service reserves; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setReserved1(int value) {
        reserved1 = value;
    }

    /**
     * Stores the connect time; {@link eWirelessAPI#eGetStatistics} calls it.
     *
     * @param value the service's value, unchanged
     */
    public void setConnectTime(int value) {
        connectTime = value;
    }

    /**
     * The counter of bytes sent, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
    public int getBytes_sent() {
        return bytesSent;
    }

    /**
     * The counter of bytes received, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
    public int getBytes_received() {
        return bytesReceived;
    }

    /**
     * The counter of packets sent, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
    public int getPkts_sent() {
        return pktsSent;
    }

    /**
     * The counter of packets received, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
    public int getPkts_received() {
        return pktsReceived;
    }

    /**
     * The value that the service reserves, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
    public int getReserved1() {
        return reserved1;
    }

    /**
     * The connect time, as last stored.
     *
     * @return the service's value, 0 before the first {@link eWirelessAPI#eGetStatistics}
     */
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
