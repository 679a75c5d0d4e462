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

    /**
     * A handle object holding a handle; the native library builds these for
     * {@link eWirelessAPI#eGetAllInterfaceHandles}.
     *
     * @param interfaceHandle the service's handle
     */
    public eInterfaceHandle(int interfaceHandle) {
        this.interfaceHandle = interfaceHandle;
    }

    /**
     * The handle this object holds; the natives read it when the object is passed to them.
     *
     * @return the service's handle
     */
    public int getInterfaceHandle() {
        return interfaceHandle;
    }

    /**
     * Replaces the handle this object holds; the natives that hand a handle back call it.
     *
     * @param interfaceHandle the service's handle
     */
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
