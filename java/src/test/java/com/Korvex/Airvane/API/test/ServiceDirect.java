package com.Korvex.Airvane.API.test;

/**
 * Calls of the stand-in service library's operations and of the stand-in trace library's entries made
 * straight from Java, without the bridge, for the tests of {@link ServiceControl} itself. Natives in
 * {@code lumapictl}; call {@link ServiceControl#load} first.
 */
public final class ServiceDirect {
    private ServiceDirect() {
    }

    public static native int getSignalQuality(int handle);

    public static native int setBatteryMode(int handle, int mode);

    /** Every unit of each string plus a terminator; a null string is passed as a null text. */
    public static native int authenticate(String first, String second);

    /** {status, the int after the call}, the int holding {@code initial} before it. */
    public static native int[] getActiveInterface(int initial);

    /** {status, the six values after the call}, each holding {@code initial} before it. */
    public static native int[] getStatistics(int handle, int initial);

    /** {status, count after the call, the 32 entries of the list (0 where not written)}. */
    public static native int[] getAllInterfaceHandles();

    /** eGetConnectionNames into {@code buffer} with {@code capacity}; the whole buffer comes back. */
    public static native int getConnectionNames(char[] buffer, int capacity);

    public static native int freeEventMemory(long address);

    /** The trace entry with {@code format} and two int arguments. */
    public static native void trace(String component, String format, int first, int second);

    /** The level read through the tracelevel export, as the bridge reads it. */
    public static native int levelThroughExport();
}
