package com.Korvex.Airvane.API;

/**
 * The statuses that the natives of {@link eWirelessAPI} return, by name.
 *
 * <p>Every request returns the service's own status unchanged: {@link #SUCCESS} (0) on success,
 * {@link #NAMES_BUFFER_TOO_SMALL} when a names text did not fit, and otherwise whatever the service
 * reports, which this class does not name. Failures that the service cannot report get negative statuses
 * of the native library's own. The development build's simulated service refuses requests with the
 * statuses 10 to 15 ({@code SIM_...}); a real service may give these numbers other meanings.
 *
 * <pre>{@code
 * int status = api.eOpenInterface("FieldNet", "Radio1", handle);
 * if (status != eStatus.SUCCESS) {
 *     System.err.println("eOpenInterface: " + eStatus.describe(status));
 * }
 * }</pre>
 */
public final class eStatus {
    private eStatus() {
    }

    /** The request was accepted (an answer, where there is one, follows as an event). */
    public static final int SUCCESS = 0;
    /** {@link eWirelessAPI#neGetConnectionNames} or {@link eWirelessAPI#neGetInterfaceNames}: the names did not fit even the larger buffer. */
    public static final int NAMES_BUFFER_TOO_SMALL = 35;

    /** {@link eWirelessAPI#eOpenApi}: the event thread's ready event could not be created. */
    public static final int READY_EVENT_FAILED = -1;
    /** {@link eWirelessAPI#eOpenApi}: the event thread could not be started. */
    public static final int THREAD_FAILED = -2;
    /** {@link eWirelessAPI#eOpenApi}: the event thread could not attach to the JVM or create its window. */
    public static final int WINDOW_FAILED = -3;
    /** The service library lacks the operation (for example {@link eWirelessAPI#eGetNetworkCapabilities}). */
    public static final int NOT_SUPPORTED = -4;
    /** A names file could not be opened (its folder is missing, its name is not valid, no access). */
    public static final int FILE_OPEN_FAILED = -5;
    /** A names file could not be written completely. */
    public static final int FILE_WRITE_FAILED = -6;
    /** {@link eWirelessAPI#eOpenApi}: the JVM had no room for the session's reference to the API object. */
    public static final int NO_MEMORY = -7;
    /** {@link eWirelessAPI#eOpenApi}: a session is open for another {@link eWirelessAPI} object. */
    public static final int OPEN_FOR_OTHER_OBJECT = -8;
    /** The service host has ended: the process that runs the service library crashed or was killed. */
    public static final int SERVICE_HOST_ENDED = -9;
    /** {@link eWirelessAPI#eOpenApi} through the service host: the host found no service library. */
    public static final int SERVICE_LIBRARY_NOT_FOUND = -10;
    /** Through the service host: a text is too long for the host's channel (the service was not called). */
    public static final int TEXT_TOO_LONG = -11;

    /** Simulated service: {@code eOpenInterface} or {@code eLogoff} before a successful {@code eLogon}. */
    public static final int SIM_NOT_LOGGED_ON = 10;
    /** Simulated service: the handle names no open interface. */
    public static final int SIM_UNKNOWN_HANDLE = 11;
    /** Simulated service: no such connection, interface or adapter. */
    public static final int SIM_UNKNOWN_NAME = 12;
    /** Simulated service: the service was shut down ({@code eShutdown}) in this session. */
    public static final int SIM_SHUT_DOWN = 13;
    /** Simulated service, {@code eOpenApi}: the scenario or seed in the environment is unusable. */
    public static final int SIM_BAD_SCENARIO = 14;
    /** Simulated service: a request while no session is open (before {@code eOpenApi}, after {@code eCloseApi}). */
    public static final int SIM_NO_SESSION = 15;

    /**
     * What a status means, as one line of text.
     *
     * @param status a status that a native returned
     * @return the meaning of a status named by this class, else {@code "status "} and the number
     *         ({@code "status 42"})
     */
    public static String describe(int status) {
        switch (status) {
            case SUCCESS:
                return "success";
            case NAMES_BUFFER_TOO_SMALL:
                return "the names text did not fit the buffer given";
            case READY_EVENT_FAILED:
                return "the event thread's ready event could not be created";
            case THREAD_FAILED:
                return "the event thread could not be started";
            case WINDOW_FAILED:
                return "the event thread could not attach to the JVM or create its window";
            case NOT_SUPPORTED:
                return "the service library lacks the operation";
            case FILE_OPEN_FAILED:
                return "a names file could not be opened";
            case FILE_WRITE_FAILED:
                return "a names file could not be written completely";
            case NO_MEMORY:
                return "the JVM had no room for the session's reference to the eWirelessAPI object";
            case OPEN_FOR_OTHER_OBJECT:
                return "a session is open for another eWirelessAPI object";
            case SERVICE_HOST_ENDED:
                return "the service host has ended";
            case SERVICE_LIBRARY_NOT_FOUND:
                return "the service host found no service library";
            case TEXT_TOO_LONG:
                return "a text is too long for the service host's channel";
            case SIM_NOT_LOGGED_ON:
                return "simulated service: eOpenInterface or eLogoff before a successful eLogon";
            case SIM_UNKNOWN_HANDLE:
                return "simulated service: the handle names no open interface";
            case SIM_UNKNOWN_NAME:
                return "simulated service: no such connection, interface or adapter";
            case SIM_SHUT_DOWN:
                return "simulated service: the service was shut down (eShutdown) in this session";
            case SIM_BAD_SCENARIO:
                return "simulated service: the scenario or seed in the environment is unusable";
            case SIM_NO_SESSION:
                return "simulated service: a request while no session is open";
            default:
                return "status " + status;
        }
    }
}
