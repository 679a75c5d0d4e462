package com.Korvex.Airvane.API.test;

import java.util.ArrayList;
import java.util.List;

/**
 * What a race test needs beyond {@link ServiceControl}: the Win32 thread id of a Java thread (the one the
 * service's call log records), posts that say which session window they went to, and the service's
 * session calls in the order the service logged them. Natives in {@code lumapictl}; load it through
 * {@link ServiceControl#load}.
 */
public final class SessionProbe {
    private SessionProbe() {
    }

    /** GetCurrentThreadId() of the calling thread, as the service's call log records it. */
    public static native int currentThreadId();

    /**
     * Posts an event record as {@link ServiceControl#postEvent} does and stores the service's event window
     * just before and just after into {@code windows[0]} and {@code windows[1]}; when both are the same and
     * not 0, the record went to that window.
     *
     * @return the record's id, 0 when it was not posted
     */
    public static native int postTagged(long wparam, byte[] record, long[] windows);

    private static native long[] sessionCalls();

    /** One eOpenApi or eCloseApi of the service: its place in the call log, the window given, the caller. */
    public record SessionCall(int logIndex, boolean open, long window, int threadId) {
    }

    /** Every eOpenApi and eCloseApi in the service's call log, oldest first. */
    public static List<SessionCall> calls() {
        long[] flat = sessionCalls();
        List<SessionCall> calls = new ArrayList<>();
        for (int i = 0; i + 3 < flat.length; i += 4) {
            calls.add(new SessionCall((int) flat[i], flat[i + 1] == 0, flat[i + 2], (int) flat[i + 3]));
        }
        return calls;
    }
}
