package com.Korvex.Airvane.API;

/**
 * An interface handle of the wireless service: a 32-bit value that the service hands out and takes back,
 * and that nobody else interprets.
 *
 * <p>Objects of this class also receive handles: {@link eWirelessAPI#eOpenInterface} and
 * {@link eWirelessAPI#eGetActiveInterface} store the service's answer with {@link #setInterfaceHandle}.
 * The native library reaches the handle only through {@link #getInterfaceHandle} and
 * {@link #setInterfaceHandle}, and builds new objects with {@link #eInterfaceHandle(int)}.
 */
public class eInterfaceHandle {
    private volatile int interfaceHandle;

    /** A handle object holding 0, to receive a handle from the service. */
    public eInterfaceHandle() {
        this(0);
    }

    public eInterfaceHandle(int interfaceHandle) {
        this.interfaceHandle = interfaceHandle;
    }

    public int getInterfaceHandle() {
        return interfaceHandle;
    }

    public void setInterfaceHandle(int interfaceHandle) {
        this.interfaceHandle = interfaceHandle;
    }

    /** Two handle objects are equal when they hold the same handle at the time of the comparison. */
    @Override
    public boolean equals(Object other) {
        return other instanceof eInterfaceHandle
                && ((eInterfaceHandle) other).getInterfaceHandle() == getInterfaceHandle();
    }

    @Override
    public int hashCode() {
        return Integer.hashCode(getInterfaceHandle());
    }

    @Override
    public String toString() {
        return "eInterfaceHandle[" + getInterfaceHandle() + "]";
    }
}
