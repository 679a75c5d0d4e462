package com.Korvex.Airvane.API.test;

import java.util.ArrayList;
import java.util.List;

/**
 * The control interface of the stand-in service library and the stand-in trace library, for Java tests.
 * Natives in the library {@code lumapictl} of the test tree; see lumapi_control.h and lumtrace_control.h
 * for the exact behaviour of each setting. Texts pass as Java strings of UTF-16 units, zero units included.
 */
public final class ServiceControl {
    private static final Object loadLock = new Object();
    private static boolean loaded;

    private ServiceControl() {
    }

    /** Loads lumapictl (and with it the stand-ins) once; throws UnsatisfiedLinkError when it cannot. */
    public static void load() {
        synchronized (loadLock) {
            if (!loaded) {
                // Through the service host, lumapictl's service library must be the proxy: lumapij, which
                // loads the proxy first, is loaded before it. A program whose class path has no API (the
                // redeploy child, which loads it in loaders of its own) puts the proxy's folder first on
                // the library path instead.
                if (TestLibraries.serviceHost() && apiVisible()) {
                    com.Korvex.Airvane.API.eWirelessAPI.requireLibrary();
                }
                System.loadLibrary("lumapictl");
                loaded = true;
            }
        }
    }

    private static boolean apiVisible() {
        try {
            Class.forName("com.Korvex.Airvane.API.eWirelessAPI", false, ServiceControl.class.getClassLoader());
            return true;
        } catch (ClassNotFoundException e) {
            return false;
        }
    }

    /** How long {@link #reset} waits for records still on their way back; it only bounds a hang. */
    private static final int SETTLE_MILLIS = 20_000;

    /**
     * Forgets statuses, stored data, the call log and the ledger; releases every record still held. First
     * it waits for the records still outstanding: the event thread of a session closed a moment ago may
     * still be handing back what was queued behind a callback, and those hand-backs belong to the ledger
     * being forgotten, not to the next test's.
     */
    public static void reset() {
        waitAllFreed(SETTLE_MILLIS);
        resetNow();
    }

    private static native void resetNow();

    /** The status {@code operation} returns for the next {@code times} calls (every call if negative). */
    public static native void setStatus(String operation, int status, int times);

    /** Like setStatus, queued behind what is already set for {@code operation}. */
    public static native void pushStatus(String operation, int status, int times);

    /** What eGetActiveInterface stores; with {@code store} false it leaves the caller's int as it is. */
    public static native void setActiveHandle(int handle, boolean store);

    /** What eOpenInterface stores when its status is 0. */
    public static native void setOpenInterfaceHandle(int handle);

    /** The handles eGetAllInterfaceHandles writes (at most 32) and the count it reports. */
    public static native void setHandleList(int[] handles, int reportedCount);

    /** The six values eGetStatistics stores; with {@code store} false it leaves the record as it is. */
    public static native void setStatistics(int[] values, boolean store);

    /** The names text of the first (1) or second (2) names request of one native call, every unit of it. */
    public static native void setNames(int request, String text);

    /** The int that the count pointer of the last eGetAllInterfaceHandles pointed to on entry (0 if null). */
    public static native int handleCountGiven();

    public static native int callCount();

    /** Call {@code index} of the log (0 is the oldest), or null when there is none. */
    public static native ServiceCall call(int index);

    /** Number of logged calls of {@code operation}. */
    public static native int countCalls(String operation);

    /** The whole call log, oldest first. */
    public static List<ServiceCall> calls() {
        List<ServiceCall> calls = new ArrayList<>();
        for (int i = 0, count = callCount(); i < count; i++) {
            calls.add(call(i));
        }
        return calls;
    }

    /** The logged calls of {@code operation}, oldest first. */
    public static List<ServiceCall> callsOf(String operation) {
        List<ServiceCall> calls = new ArrayList<>();
        for (ServiceCall call : calls()) {
            if (call.operation().equals(operation)) {
                calls.add(call);
            }
        }
        return calls;
    }

    /** The window handle given to the last eOpenApi, 0 if none or closed. */
    public static native long eventWindow();

    /** The int that eOpenApi's pointer pointed to. */
    public static native int openValue();

    /** Posts an event record of these bytes; the record's id (greater than 0), or 0 if it was not posted. */
    public static native int postEvent(long wparam, byte[] record);

    /** Posts {@code count} records of these bytes one after the other; how many were posted (a burst). */
    public static native int postEvents(long wparam, byte[] record, int count);

    /** Posts any message to the event window; true on success. */
    public static native boolean postMessage(int message, long wparam, long lparam);

    /** Address of a posted record, 0 if unknown. */
    public static native long recordAddress(int recordId);

    /** How often the record was handed back with eFreeEventMemory; -1 for an id that names no posted record. */
    public static native int freedCount(int recordId);

    /** Number of records whose guard bytes, just behind the bytes given, were overwritten since posting. */
    public static native int damagedRecords();

    public static native ServiceLedger ledger();

    /**
     * Every later call of {@code operation} ("eOpenApi" or "eCloseApi") pauses {@code milliseconds}
     * between being called (as the call log shows it) and taking effect, as a slow service would; 0: none.
     */
    public static native void setDelay(String operation, int milliseconds);

    /** The service's sessions since the last reset. */
    public static native ServiceSessions sessions();

    /** Waits until no posted record is outstanding, at most {@code timeoutMillis}; true when none is. */
    public static native boolean waitAllFreed(int timeoutMillis);

    /** The trace level that the trace library's tracelevel points to. */
    public static native void setTraceLevel(int level);

    public static native int traceLevel();

    public static native int traceLineCount();

    /** Trace line {@code index} (0 is the oldest), or null when there is none. Bytes become Latin-1 characters. */
    public static native TraceLine traceLine(int index);

    public static native void clearTrace();

    /**
     * Every trace line, oldest first. The dispatcher's "API Message N - ADDRESS." lines compare with what
     * {@link #recordAddress} says in-process and through the service host alike: there it is the address
     * of the proxy's copy of the record, the one the bridge saw.
     */
    public static List<TraceLine> traceLines() {
        List<TraceLine> lines = new ArrayList<>();
        for (int i = 0, count = traceLineCount(); i < count; i++) {
            lines.add(traceLine(i));
        }
        return lines;
    }
}
