package com.Korvex.Airvane.API;

import java.util.logging.Level;

/**
 * Told about every exception that an {@link eWirelessListener} throws while it handles an event.
 *
 * <p>The callbacks run on the native library's event thread, which discards any exception that reaches
 * it; the handler is where such failures become visible. It runs on the event thread too. The default of
 * every {@link eWirelessAPI} object is {@link #LOG}.
 */
@FunctionalInterface
public interface eListenerErrorHandler {
    /**
     * Called once for each exception a listener threw; the event then goes on to the next listener.
     *
     * @param callback the callback that was dispatching, e.g. "fire_eMsg_Logon"
     * @param listener the listener that threw
     * @param error what it threw
     */
    void listenerFailed(String callback, eWirelessListener listener, Throwable error);

    /**
     * The default handler: logs the failure through {@code java.util.logging}, logger
     * {@code "com.Korvex.Airvane.API"}, level {@link Level#WARNING}, with the exception as the record's
     * throwable and a message naming the listener's class and the callback. Whatever takes over that
     * logger (a logging library's bridge, a handler of the application) sees it.
     */
    eListenerErrorHandler LOG = (callback, listener, error) -> {
        if (ApiLog.LOGGER.isLoggable(Level.WARNING)) {
            ApiLog.LOGGER.log(Level.WARNING,
                    "lumapij: listener " + listener.getClass().getName() + " failed in " + callback, error);
        }
    };

    /** One line naming the callback and the listener, then the stack trace, on stderr. */
    eListenerErrorHandler PRINT_TO_STDERR = (callback, listener, error) -> {
        System.err.println("lumapij: listener " + listener.getClass().getName() + " failed in " + callback);
        error.printStackTrace();
    };
}
