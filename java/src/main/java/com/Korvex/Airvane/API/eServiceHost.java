package com.Korvex.Airvane.API;

/**
 * The service host: the process {@code lumapihost} that runs the service library when lumapij does not
 * run it in the JVM's own process (always on a 64-bit Windows JVM, elsewhere with
 * {@code -Dlumapij.serviceHost=process}; see {@link eWirelessAPI}'s description of the system
 * properties). What these methods tell is what the native library knows at the moment of the call.
 *
 * <pre>{@code
 * if (eServiceHost.isUsed() && eServiceHost.state() == eServiceHost.State.ENDED) {
 *     System.err.println("service host ended: " + eServiceHost.lastEndReason());
 * }
 * }</pre>
 *
 * <p>The host is started by the first call that needs the service (normally {@link eWirelessAPI#eOpenApi})
 * and kept for the process. When it ends, every native returns {@link eStatus#SERVICE_HOST_ENDED} until
 * {@link eWirelessAPI#eCloseApi}, the listeners hear {@link eWirelessListener#onServiceHostEnded} once,
 * and the next {@link eWirelessAPI#eOpenApi} starts a new host. Each method loads lumapij first (as
 * {@code new eWirelessAPI()} does) when it is not loaded yet; without it every method answers as for the
 * service in the JVM's process.
 */
public final class eServiceHost {
    /** What the service host is doing. */
    public enum State {
        /** The service runs in the JVM's own process: there is no host. */
        IN_PROCESS,
        /** No host runs: none was needed yet, or the last one ended and {@code eCloseApi} let it go. */
        NOT_STARTED,
        /** A host runs and answers. */
        RUNNING,
        /** The host has ended; every native returns {@link eStatus#SERVICE_HOST_ENDED} until {@code eCloseApi}. */
        ENDED
    }

    static {
        NativeLibrary.touch();
    }

    private eServiceHost() {
    }

    /**
     * Whether the service runs in a host process rather than in the JVM's own.
     *
     * @return true when lumapij reaches the service through the host
     */
    public static boolean isUsed() {
        return ServiceHost.active();
    }

    /**
     * What the host is doing now.
     *
     * @return {@link State#IN_PROCESS} when no host is used, else its state
     */
    public static State state() {
        return ServiceHost.state();
    }

    /**
     * The process id of the running host.
     *
     * @return its process id; 0 when none runs (also when it has ended, and in-process)
     */
    public static long processId() {
        return ServiceHost.processId();
    }

    /**
     * The host program that is started.
     *
     * @return the full path of {@code lumapihost} (on Windows {@code lumapihost.exe}); null when no host
     *         is used
     */
    public static String program() {
        return ServiceHost.program();
    }

    /**
     * When the running host started.
     *
     * @return milliseconds since the epoch (as {@link System#currentTimeMillis}); 0 when none runs
     */
    public static long startTime() {
        return ServiceHost.startTime();
    }

    /**
     * The exit code of the last host that ended in this JVM.
     *
     * @return its exit code (on POSIX 128 + N for a host ended by signal N; -1 when it could not be
     *         started); {@link Integer#MIN_VALUE} when none has ended yet
     */
    public static int lastExitCode() {
        return ServiceHost.lastExitCode();
    }

    /**
     * Why the last host that ended in this JVM ended.
     *
     * @return one sentence naming the cause (what {@link eWirelessListener#onServiceHostEnded} was
     *         given); null when none has ended yet
     */
    public static String lastEndReason() {
        return ServiceHost.lastEndReason();
    }

    /**
     * Makes one round trip to the host (starting one when none runs, as any call of the service would)
     * and measures it: how quickly the host answers, with no service call made.
     *
     * @return the round trip in microseconds; -1 when no host was reached (none is used, it has ended,
     *         or it did not answer within {@code lumapij.serviceHost.timeout})
     */
    public static long roundTripMicros() {
        return ServiceHost.roundTripMicros();
    }
}
