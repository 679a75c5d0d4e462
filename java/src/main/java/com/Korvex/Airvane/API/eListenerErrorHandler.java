package com.Korvex.Airvane.API;

/**
 * Told about every exception that an {@link eWirelessListener} throws while it handles an event.
 *
 * <p>The callbacks run on the native library's event thread, which discards any exception that reaches
 * it; the handler is where such failures become visible. It runs on the event thread too.
 */
@FunctionalInterface
public interface eListenerErrorHandler {
    /**
     * @param callback the callback that was dispatching, e.g. "fire_eMsg_Logon"
     * @param listener the listener that threw
     * @param error what it threw
     */
    void listenerFailed(String callback, eWirelessListener listener, Throwable error);

    /** The default handler: one line naming the callback and the listener, then the stack trace, on stderr. */
    eListenerErrorHandler PRINT_TO_STDERR = (callback, listener, error) -> {
        System.err.println("lumapij: listener " + listener.getClass().getName() + " failed in " + callback);
        error.printStackTrace();
    };
}
