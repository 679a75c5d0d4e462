package com.Korvex.Airvane.API;

import java.util.Objects;
import java.util.Vector;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;
import java.util.logging.Level;

/**
 * The wireless connection service, reached through the native library {@code lumapij}.
 *
 * <pre>{@code
 * try (eWirelessAPI api = new eWirelessAPI()) {
 *     api.addListener(new eWirelessListener() {
 *         public void onLogon(int param1, int param2, String text) { ... }
 *     });
 *     api.eOpenApi();
 *     int status = api.eLogon("dispatcher", "secret", "", "");
 *     if (status != eStatus.SUCCESS) System.err.println(eStatus.describe(status));
 *     ...
 * }   // close() ends the session
 * }</pre>
 *
 * <p>Requests. Every {@code native} method makes one request of the service on the calling thread and
 * returns the service's int status unchanged, {@link eStatus#SUCCESS} (0) when the service accepted it;
 * {@link eStatus} names the statuses that are known. Most answers come later as events; each native says
 * which. A few hand values back at once: an interface handle stored into an {@link eInterfaceHandle}, a
 * vector filled with handle objects, statistics stored into an {@link eStatistics}, a text file of names.
 * A null argument throws {@link NullPointerException} naming the parameter, and the service is not
 * called. Texts reach the service as UTF-16, unchanged, cut at a U+0000 if they hold one; an empty string
 * reaches it as no text at all, except in {@link #eChangePassword} and {@link #neGetInterfaceNames}, which
 * pass an empty text. Every native may be called from any thread at any time, also from a listener:
 * {@link #eOpenApi}, {@link #eCloseApi} and {@link #close} take their turn (the library runs one of them at
 * a time and none waits for a callback), the requests run at once, without a lock of the library's.
 *
 * <p>Events. {@link #eOpenApi} starts the native library's event thread. For each event the service
 * posts, that thread calls the matching {@code fire_eMsg_<Name>} method of this object, which hands the
 * event to every registered {@link eWirelessListener}, in the order they were added. A subclass may
 * override the {@code fire_eMsg_} methods instead; the native library finds them by name and signature on
 * the object's own class. They may also be called directly, to simulate an event.
 *
 * <p>Closing. {@link #close} ends this object's own session and nothing else; {@link #eCloseApi} ends the
 * process's session, whichever object opened it. Both return at once, even while a callback is still
 * running on the event thread; they do not wait for it. Answers that are still queued then are handed
 * back to the service without reaching Java. A callback of the closed session may therefore still be
 * running on the old event thread when a new session opens; the events of the new session run on a new
 * event thread. A listener that must not overlap one of the next session waits for its own callbacks to
 * end before reopening.
 *
 * <p>Listener failures. An exception thrown by a listener would reach the event thread, which discards
 * it. Instead each one is caught, handed to the {@link eListenerErrorHandler} (by default
 * {@link eListenerErrorHandler#LOG}, which logs it through {@code java.util.logging}, logger
 * {@code "com.Korvex.Airvane.API"}), and the event goes on to the remaining listeners.
 *
 * <p>Sessions. One session is open in a process at a time. {@link #eOpenApi} from the object whose
 * session is open returns 0 and changes nothing; from any other object it returns
 * {@link eStatus#OPEN_FOR_OTHER_OBJECT} and changes nothing. Of several objects opening at the same
 * moment exactly one gets the session. {@link #eCloseApi} ends the process's session whichever object
 * calls it; {@link #close} only this object's, so a component whose open was refused can close its
 * object without ending another component's session. The event thread is named {@code lumapij-events}; it is
 * an ordinary thread, which keeps the JVM alive while a session is open, or a daemon thread when the
 * system property {@code lumapij.eventThread.daemon} is {@code true} at {@link #eOpenApi}. The value
 * objects of events come from the class loader of this object's class. An open session holds on to its
 * object, and so to that class loader: close the session before the loader is dropped (a redeploy), and
 * the loader can be collected and the native library unloaded.
 *
 * <p>Loading. The class loads the native library when it is initialised: the file that the system
 * property {@code lumapij.library} names, else the copy that the jar carries, extracted once into a
 * per-user cache folder that only its user can write, else (where no jar carries one for this platform)
 * {@code lumapij} from {@code java.library.path}. A library of another version than these classes makes
 * the initialisation fail with {@link UnsatisfiedLinkError}, naming both versions. One class loader per
 * process can hold the library: put the jar in a loader that the applications share. If loading fails
 * otherwise the class still works without it (value classes, listeners, the {@code fire_eMsg_} methods),
 * and every native throws
 * {@link UnsatisfiedLinkError}; {@link #libraryError} says which places were tried and why each failed,
 * and {@link #requireLibrary} stops a program that needs it.
 *
 * <p>The service host. A 64-bit Windows JVM cannot load the 32-bit service library, so there the service
 * always runs in a process of its own, {@code lumapihost}, and lumapij reaches it through a channel; with
 * {@code -Dlumapij.serviceHost=process} any JVM does so (a crash of the service library then ends only that
 * process). {@link eServiceHost} tells whether it is used and what it is doing. When the host ends (the
 * service library crashed, it was killed, it did not answer within the deadline), every native of every
 * object returns {@link eStatus#SERVICE_HOST_ENDED} until {@link #eCloseApi}, each listener hears
 * {@link eWirelessListener#onServiceHostEnded} once, and the next {@link #eOpenApi} starts a new host.
 *
 * <p>System properties, read once, when the class loads lumapij, except the last two:
 * <ul>
 * <li>{@code lumapij.library}: the file of lumapij to load; the only place tried when set;</li>
 * <li>{@code lumapij.cache.dir}: the folder where the jar's libraries are put (by default the user's
 * cache folder: {@code %LOCALAPPDATA%\lumapij} on Windows, {@code $XDG_CACHE_HOME/lumapij} or
 * {@code ~/.cache/lumapij} elsewhere); one that others can write is not used;</li>
 * <li>{@code lumapij.serviceHost}: {@code process} runs the service in the service host; unset, it runs in
 * the JVM's process (except on a 64-bit Windows JVM, which always uses the host); any other value makes
 * the load fail;</li>
 * <li>{@code lumapij.serviceHost.timeout}: with the service host, the whole seconds that a call may wait
 * for the host (its start and each answer) before the host is ended and the call returns
 * {@link eStatus#SERVICE_HOST_ENDED}; 0: no deadline; unset: 20; any other value makes the load fail;</li>
 * <li>{@code lumapij.serviceLibrary}: with the service host, the folder from which the host loads the
 * service library (the only place it then tries);</li>
 * <li>{@code java.library.path}: searched for lumapij only where no jar carries it for this platform;</li>
 * <li>{@code lumapij.record}: a file into which every session is recorded as a scenario; read as each
 * object is made;</li>
 * <li>{@code lumapij.eventThread.daemon}: {@code true} makes the event thread a daemon thread; read at
 * each {@link #eOpenApi}.</li>
 * </ul>
 *
 * <p>Native access. Loading the library is a restricted method from Java 24 on, which warns at every start
 * unless native access is enabled: start {@code java} with {@code --enable-native-access=ALL-UNNAMED} when
 * the jar is on the class path, {@code --enable-native-access=com.Korvex.Airvane.API} on the module path,
 * or give an executable jar the manifest attribute {@code Enable-Native-Access: ALL-UNNAMED}. Java 8 to 23
 * need nothing. {@code java -jar lumapij.jar} runs a self-check of this machine (the library, the service,
 * the registry) whose output a support request can carry.
 */
public class eWirelessAPI implements AutoCloseable {
    static {
        NativeLibrary.touch();
    }

    private final CopyOnWriteArrayList<eWirelessListener> listeners = new CopyOnWriteArrayList<>();

    {
        ScenarioRecorder.attachIfRequested(this);  // -Dlumapij.record=<file> records every session
        LiveObjects.add(this);  // told of each end of the service host, for as long as it is reachable
    }

    private volatile eListenerErrorHandler errorHandler = eListenerErrorHandler.LOG;

    /** An API object without a session; {@link #eOpenApi} opens one. */
    public eWirelessAPI() {
    }

    /**
     * Whether the native library could be loaded.
     *
     * @return true when the native library was loaded
     */
    public static boolean isLibraryLoaded() {
        return NativeLibrary.isLoaded();
    }

    /**
     * Why the native library could not be loaded.
     *
     * @return the loading failure, or null when the library was loaded
     */
    public static UnsatisfiedLinkError libraryError() {
        return NativeLibrary.error();
    }

    /**
     * Where the native library was loaded from.
     *
     * @return the file that was loaded (or that loading was tried with); a bare file name when none was found
     */
    public static String libraryLocation() {
        return NativeLibrary.location();
    }

    /**
     * Throws the loading failure, so that a program that needs the library can stop early and clearly.
     *
     * @throws UnsatisfiedLinkError when the native library could not be loaded, with the reason
     */
    public static void requireLibrary() {
        UnsatisfiedLinkError error = NativeLibrary.error();
        if (error != null) {
            UnsatisfiedLinkError thrown =
                    new UnsatisfiedLinkError("lumapij not loaded from " + libraryLocation() + ": " + error.getMessage());
            thrown.initCause(error);
            throw thrown;
        }
    }

    // ---- Listeners ----------------------------------------------------------------------------------

    /**
     * Adds a listener; adding one that is already registered changes nothing.
     *
     * @param listener the listener that is to hear every later event
     * @throws NullPointerException if {@code listener} is null
     */
    public void addListener(eWirelessListener listener) {
        listeners.addIfAbsent(Objects.requireNonNull(listener, "listener"));
    }

    /**
     * Removes a listener; it hears no event that is dispatched after this returns.
     *
     * @param listener the listener to remove
     * @return false if it was not registered
     */
    public boolean removeListener(eWirelessListener listener) {
        return listeners.remove(listener);
    }

    /**
     * Sets who is told about listener exceptions.
     *
     * @param handler the new handler; null restores {@link eListenerErrorHandler#LOG}
     */
    public void setListenerErrorHandler(eListenerErrorHandler handler) {
        errorHandler = handler == null ? eListenerErrorHandler.LOG : handler;
    }

    /**
     * Who is told about listener exceptions.
     *
     * @return the handler, {@link eListenerErrorHandler#LOG} unless another was set
     */
    public eListenerErrorHandler getListenerErrorHandler() {
        return errorHandler;
    }

    private void dispatch(String callback, Consumer<eWirelessListener> event) {
        for (eWirelessListener listener : listeners) {
            try {
                event.accept(listener);
            } catch (Throwable error) {
                report(callback, listener, error);
            }
        }
    }

    private void report(String callback, eWirelessListener listener, Throwable error) {
        try {
            errorHandler.listenerFailed(callback, listener, error);
        } catch (Throwable handlerError) {
            // The handler failed too: the event did not reach this listener and nobody was told, so the
            // logger is the last place where this can be seen. The listener's failure rides along.
            handlerError.addSuppressed(error);
            ApiLog.LOGGER.log(Level.WARNING, "lumapij: listener error handler failed in " + callback
                    + " for listener " + listener.getClass().getName(), handlerError);
        }
    }

    /** Tells this object's listeners that the service host has ended (called by {@link ServiceHost}). */
    void serviceHostEnded(int exitCode, String reason) {
        dispatch("onServiceHostEnded", listener -> listener.onServiceHostEnded(exitCode, reason));
    }

    private static byte[] copy(byte[] data) {
        return data == null ? null : data.clone();
    }

    // ---- Session ------------------------------------------------------------------------------------

    /**
     * Opens the session with the service: starts the event thread, hands the service its event window,
     * and from then on delivers the service's events to this object. Calling it while this object's
     * session is open changes nothing.
     *
     * @return {@link eStatus#SUCCESS} when the service accepted the session; the service's refusal, or a
     *         negative status of the native library ({@link eStatus#READY_EVENT_FAILED},
     *         {@link eStatus#THREAD_FAILED}, {@link eStatus#WINDOW_FAILED}, {@link eStatus#NO_MEMORY},
     *         {@link eStatus#OPEN_FOR_OTHER_OBJECT}); with the service in the {@link eServiceHost service
     *         host}, {@link eStatus#SERVICE_HOST_ENDED} when the host has ended (until {@link #eCloseApi}) or
     *         could not be started, {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library
     *         (the reason: {@link eServiceHost#lastEndReason}); answered by no event, though the service may announce itself (the
     *         simulated service sends {@code eMsg_NetworkAdapters})
     */
    public native int eOpenApi();

    /**
     * Ends the process's session, whichever object opened it: tells the service, and ends the event thread
     * without waiting for it. Returns at once, also while a callback runs (see the class description).
     * Calling it again, or with no session open, does nothing. To end only this object's own session, and
     * leave another object's open, use {@link #close}.
     *
     * @return the service's status for the close, 0 when no session was open; answered by no event. After
     *         the {@link eServiceHost service host} has ended, {@link eStatus#SERVICE_HOST_ENDED}: the close
     *         could not reach the service, and it lets the ended host go, so that the next
     *         {@link #eOpenApi} starts a new one
     */
    public native int eCloseApi();

    /**
     * Ends the session only when it is this object's: the open session was opened by this object.
     * Otherwise (never opened, refused with {@link eStatus#OPEN_FOR_OTHER_OBJECT}, already closed, or
     * another object's session open) nothing changes.
     *
     * @return the service's status for the close, 0 when this object's session was not open;
     *         {@link eStatus#SERVICE_HOST_ENDED} as for {@link #eCloseApi}
     */
    private native int closeOwnSession();

    /**
     * Ends this object's own session, so that the object can be used in a try-with-resources statement.
     * When the open session is not this object's (this object never opened one, its open was refused with
     * {@link eStatus#OPEN_FOR_OTHER_OBJECT}, or its session is already closed) nothing changes, and another
     * object's session stays open; {@link #eCloseApi} ends the process's session whichever object opened
     * it. Like {@link #eCloseApi} it returns at once, also while a callback runs. Without the native
     * library there is no session, and nothing to do.
     */
    @Override
    public void close() {
        if (isLibraryLoaded()) {
            closeOwnSession();
        }
    }

    // ---- Requests about one interface ---------------------------------------------------------------

    /**
     * Asks the service to close an interface.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onCloseInterface answered by {@code eMsg_CloseInterface}
     */
    public native int eCloseInterface(eInterfaceHandle handle);

    /**
     * Asks the service to switch an interface's transmitter off.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onDisableTransmitter answered by {@code eMsg_DisableTransmitter}
     */
    public native int eDisableTransmitter(eInterfaceHandle handle);

    /**
     * Asks the service to switch an interface's transmitter on.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onEnableTransmitter answered by {@code eMsg_EnableTransmitter}
     */
    public native int eEnableTransmitter(eInterfaceHandle handle);

    /**
     * Asks the service for an interface's battery mode.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onBatteryMode answered by {@code eMsg_BatteryMode}
     */
    public native int eGetBatteryMode(eInterfaceHandle handle);

    /**
     * Asks the service for the charge of an interface's battery.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onBatteryStrength answered by {@code eMsg_BatteryStrength}
     */
    public native int eGetBatteryStrength(eInterfaceHandle handle);

    /**
     * Asks the service for an interface's network capabilities. Not every service library has this
     * operation.
     *
     * @param handle the interface
     * @return the service's status; {@link eStatus#NOT_SUPPORTED} when its library lacks the operation
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onNetworkCapabilities answered by {@code eMsg_NetworkCapabilities}
     */
    public native int eGetNetworkCapabilities(eInterfaceHandle handle);

    /**
     * Asks the service for what is specific to an interface's network (the simulated service: its base
     * station).
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onNetworkSpecific answered by {@code eMsg_NetworkSpecific}
     */
    public native int eGetNetworkSpecific(eInterfaceHandle handle);

    /**
     * Asks the service for an interface's network status.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onNetworkStatus answered by {@code eMsg_NetworkStatus}
     */
    public native int eGetNetworkStatus(eInterfaceHandle handle);

    /**
     * Asks the service for the counters of an interface's radio modem.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onRFModemStatistics answered by {@code eMsg_RFModemStatistics}
     */
    public native int eGetRFModemStatistics(eInterfaceHandle handle);

    /**
     * Asks the service for the status of an interface's radio modem.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onRFModemStatus answered by {@code eMsg_RFModemStatus}
     */
    public native int eGetRFModemStatus(eInterfaceHandle handle);

    /**
     * Asks the service for the signal quality of an interface.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onSignalQuality answered by {@code eMsg_SignalQuality}
     */
    public native int eGetSignalQuality(eInterfaceHandle handle);

    /**
     * Asks the service for the signal strength of an interface.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onSignalStrength answered by {@code eMsg_SignalStrength}
     */
    public native int eGetSignalStrength(eInterfaceHandle handle);

    /**
     * Asks the service to restart an interface's traffic counters (those of {@link #eGetStatistics}).
     * Answered by no event.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     */
    public native int eResetStatistics(eInterfaceHandle handle);

    /**
     * Asks the service to resume a suspended interface.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onResumeInterface answered by {@code eMsg_ResumeInterface}
     */
    public native int eResumeInterface(eInterfaceHandle handle);

    /**
     * Asks the service to redial an interface's connection.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onRedialAttempt answered by {@code eMsg_RedialAttempt}
     */
    public native int eSendRedialMessage(eInterfaceHandle handle);

    /**
     * Asks the service to make an interface the active one.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onSetActiveInterface answered by {@code eMsg_SetActiveInterface}
     */
    public native int eSetActiveInterface(eInterfaceHandle handle);

    /**
     * Asks the service to suspend an interface.
     *
     * @param handle the interface
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onSuspendInterface answered by {@code eMsg_SuspendInterface}
     */
    public native int eSuspendInterface(eInterfaceHandle handle);

    /**
     * Asks the service for the active interface, at once: its handle is stored into {@code activeHandle}
     * with {@link eInterfaceHandle#setInterfaceHandle}, also when the service refuses (the service's value
     * then, 0 if it gave none). Answered by no event.
     *
     * @param activeHandle receives the active interface's handle
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     */
    public native int eGetActiveInterface(eInterfaceHandle activeHandle);

    /**
     * Asks the service to set an interface's battery mode.
     *
     * @param handle the interface
     * @param mode the mode, passed to the service unchanged; its values are the service's
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onBatteryMode answered by {@code eMsg_BatteryMode}
     */
    public native int eSetBatteryMode(eInterfaceHandle handle, int mode);

    // ---- Requests about the service as a whole ------------------------------------------------------

    /**
     * Asks the service for the connection's information (addresses and flags).
     *
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onConnectionInfo answered by {@code eMsg_ConnectionInfo}
     */
    public native int eGetConnectionInfo();

    /**
     * Asks the service to log off.
     *
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onLogoff answered by {@code eMsg_Logoff}
     */
    public native int eLogoff();

    /**
     * Asks the service to shut down.
     *
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     * @see eWirelessListener#onShutdown answered by {@code eMsg_Shutdown}
     */
    public native int eShutdown();

    // ---- Requests with texts ------------------------------------------------------------------------

    /**
     * Asks the service to change the password. Both texts are passed, an empty one as an empty text.
     *
     * @param oldPassword the password that is valid now
     * @param newPassword the password that is to replace it
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     * @see eWirelessListener#onChangePassword answered by {@code eMsg_ChangePassword}
     */
    public native int eChangePassword(String oldPassword, String newPassword);

    /**
     * Asks the service to authenticate a user (a RADIUS authentication).
     *
     * @param user the user name; "" for none
     * @param password the user's password; "" for none
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     * @see eWirelessListener#onRadiusAuthentication answered by {@code eMsg_RadiusAuthentication}
     */
    public native int eAuthenticate(String user, String password);

    /**
     * Asks the service to use an adapter for an interface. The service reports the adapter's reset with
     * {@code eMsg_AdapterResetInProgress} and its readiness with {@code eMsg_AdapterInitialized} (the
     * simulated service sends both, in that order, as the answer).
     *
     * @param handle the interface
     * @param adapter the adapter's name, as {@code eMsg_NetworkAdapters} lists it; "" for none
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     * @see eWirelessListener#onAdapterResetInProgress
     * @see eWirelessListener#onAdapterInitialized
     */
    public native int eUseAdapter(eInterfaceHandle handle, String adapter);

    /**
     * Asks the service to open an interface of a connection. On success the new interface's handle is
     * stored into {@code newHandle} at once; on a refusal {@code newHandle} is left as it was.
     *
     * @param connection the connection's name, as {@link #neGetConnectionNames} lists it; "" for none
     * @param interfaceName the interface's name, as {@link #neGetInterfaceNames} lists it; "" for none
     * @param newHandle receives the new interface's handle
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     * @see eWirelessListener#onOpenInterface answered by {@code eMsg_OpenInterface}
     */
    public native int eOpenInterface(String connection, String interfaceName, eInterfaceHandle newHandle);

    /**
     * Asks the service to log a user on. The service takes four texts; each is passed in its place, an
     * empty string as no text.
     *
     * @param user the user name
     * @param password the user's password
     * @param third the service's third logon text, passed on unchanged; its meaning is the service's (the
     *        simulated service does not look at it); "" for none
     * @param fourth the service's fourth logon text, passed on unchanged like the third; "" for none
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     * @see eWirelessListener#onLogon answered by {@code eMsg_Logon}
     */
    public native int eLogon(String user, String password, String third, String fourth);

    // ---- Enumerations and statistics ----------------------------------------------------------------

    /**
     * Asks the service for the handles of all its interfaces, at once, and appends one
     * {@link eInterfaceHandle} per handle to {@code handles}, in the service's order, after what the
     * vector holds (at most 32). When the service refuses, the vector is left as it was. Answered by no
     * event.
     *
     * @param handles receives the handle objects
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     */
    public native int eGetAllInterfaceHandles(Vector<? super eInterfaceHandle> handles);

    /**
     * Asks the service for the names of its connections, at once, and writes them into the file
     * {@code fileName} (created or truncated): the service's text in the system's ANSI code page, in text
     * mode, with nothing added. When the service refuses no file is written. Answered by no event.
     *
     * @param fileName the file to write
     * @return the service's status ({@link eStatus#NAMES_BUFFER_TOO_SMALL} when the names did not fit),
     *         {@link eStatus#FILE_OPEN_FAILED} or {@link eStatus#FILE_WRITE_FAILED}
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     */
    public native int neGetConnectionNames(String fileName);

    /**
     * Asks the service for the names of a connection's interfaces, at once, and writes them into the
     * file {@code fileName}, as {@link #neGetConnectionNames} does. Answered by no event.
     *
     * @param connection the connection's name, as {@link #neGetConnectionNames} lists it; "" passes an
     *        empty text
     * @param fileName the file to write
     * @return the service's status ({@link eStatus#NAMES_BUFFER_TOO_SMALL} when the names did not fit),
     *         {@link eStatus#FILE_OPEN_FAILED} or {@link eStatus#FILE_WRITE_FAILED}
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library,
     *         {@link eStatus#TEXT_TOO_LONG} when a text is too long for the host's channel)
     */
    public native int neGetInterfaceNames(String connection, String fileName);

    /**
     * Asks the service for an interface's traffic counters, at once, and stores them into
     * {@code statistics} through its six setters ({@link eStatistics#setBytes_sent} first,
     * {@link eStatistics#setConnectTime} last), also when the service refuses (the values are then
     * those the service left, 0 if it left none). Answered by no event.
     *
     * @param handle the interface
     * @param statistics receives the counters; any subclass of {@link eStatistics}
     * @return the service's status
     *         ({@link eStatus#SERVICE_HOST_ENDED} when the {@link eServiceHost service host} has ended,
     *         {@link eStatus#SERVICE_LIBRARY_NOT_FOUND} when it found no service library)
     */
    public native int eGetStatistics(eInterfaceHandle handle, eStatistics statistics);

    // ---- Events: called by the native library's event thread ----------------------------------------

    /**
     * Event 257, {@code eMsg_AdapterInitialized}, called by the event thread: hands the event to
     * {@link eWirelessListener#onAdapterInitialized} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param text the record's text (the simulated service: the adapter), "" when it carries none
     */
    public void fire_eMsg_AdapterInitialized(int param1, String text) {
        dispatch("fire_eMsg_AdapterInitialized", l -> l.onAdapterInitialized(param1, text));
    }

    /**
     * Event 258, {@code eMsg_AdapterResetInProgress}, called by the event thread: hands the event to
     * {@link eWirelessListener#onAdapterResetInProgress} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     */
    public void fire_eMsg_AdapterResetInProgress(int param1) {
        dispatch("fire_eMsg_AdapterResetInProgress", l -> l.onAdapterResetInProgress(param1));
    }

    /**
     * Event 259, {@code eMsg_BatteryMode}, called by the event thread: hands the event to
     * {@link eWirelessListener#onBatteryMode} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_BatteryMode(int param1, int param2, int param3) {
        dispatch("fire_eMsg_BatteryMode", l -> l.onBatteryMode(param1, param2, param3));
    }

    /**
     * Event 260, {@code eMsg_BatteryStrength}, called by the event thread: hands the event to
     * {@link eWirelessListener#onBatteryStrength} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    public void fire_eMsg_BatteryStrength(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_BatteryStrength", l -> l.onBatteryStrength(param1, param2, param3, param4));
    }

    /**
     * Event 261, {@code eMsg_ChangePassword}, called by the event thread: hands the event to
     * {@link eWirelessListener#onChangePassword} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_ChangePassword(int param1, int param2) {
        dispatch("fire_eMsg_ChangePassword", l -> l.onChangePassword(param1, param2));
    }

    /**
     * Event 262, {@code eMsg_ConnectionInfo}, called by the event thread: hands the event to
     * {@link eWirelessListener#onConnectionInfo} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param info the connection information of the record
     */
    public void fire_eMsg_ConnectionInfo(int param1, int param2, eConnectionInfo info) {
        dispatch("fire_eMsg_ConnectionInfo", l -> l.onConnectionInfo(param1, param2, info));
    }

    /**
     * Event 264, {@code eMsg_CloseInterface}, called by the event thread: hands the event to
     * {@link eWirelessListener#onCloseInterface} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_CloseInterface(int param1, int param2) {
        dispatch("fire_eMsg_CloseInterface", l -> l.onCloseInterface(param1, param2));
    }

    /**
     * Event 266, {@code eMsg_DisableTransmitter}, called by the event thread: hands the event to
     * {@link eWirelessListener#onDisableTransmitter} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_DisableTransmitter(int param1, int param2) {
        dispatch("fire_eMsg_DisableTransmitter", l -> l.onDisableTransmitter(param1, param2));
    }

    /**
     * Event 267, {@code eMsg_EnableTransmitter}, called by the event thread: hands the event to
     * {@link eWirelessListener#onEnableTransmitter} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_EnableTransmitter(int param1, int param2) {
        dispatch("fire_eMsg_EnableTransmitter", l -> l.onEnableTransmitter(param1, param2));
    }

    /**
     * Event 271, {@code eMsg_HardwareEvent}, called by the event thread: hands the event to
     * {@link eWirelessListener#onHardwareEvent} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_HardwareEvent(int param1, int param3) {
        dispatch("fire_eMsg_HardwareEvent", l -> l.onHardwareEvent(param1, param3));
    }

    /**
     * Event 272, {@code eMsg_Logon}, called by the event thread: hands the event to
     * {@link eWirelessListener#onLogon} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param text the record's text
     */
    public void fire_eMsg_Logon(int param1, int param2, String text) {
        dispatch("fire_eMsg_Logon", l -> l.onLogon(param1, param2, text));
    }

    /**
     * Event 273, {@code eMsg_Logoff}, called by the event thread: hands the event to
     * {@link eWirelessListener#onLogoff} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_Logoff(int param1, int param2) {
        dispatch("fire_eMsg_Logoff", l -> l.onLogoff(param1, param2));
    }

    /**
     * Event 274, {@code eMsg_NetworkCapabilities}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkCapabilities} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param capabilities the three values of the record
     */
    public void fire_eMsg_NetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
        dispatch("fire_eMsg_NetworkCapabilities", l -> l.onNetworkCapabilities(param1, param2, capabilities));
    }

    /**
     * Event 275, {@code eMsg_NetworkMessage}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkMessage} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param text the record's text
     */
    public void fire_eMsg_NetworkMessage(int param1, String text) {
        dispatch("fire_eMsg_NetworkMessage", l -> l.onNetworkMessage(param1, text));
    }

    /**
     * Event 276, {@code eMsg_NetworkSpecific}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkSpecific} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param text the record's text
     */
    public void fire_eMsg_NetworkSpecific(int param1, int param2, int param3, String text) {
        dispatch("fire_eMsg_NetworkSpecific", l -> l.onNetworkSpecific(param1, param2, param3, text));
    }

    /**
     * Event 277, {@code eMsg_NetworkStatus}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkStatus} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param status the four flags of the record
     */
    public void fire_eMsg_NetworkStatus(int param1, int param2, eNetworkStatus status) {
        dispatch("fire_eMsg_NetworkStatus", l -> l.onNetworkStatus(param1, param2, status));
    }

    /**
     * Event 278, {@code eMsg_NetworkCongested}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkCongested} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     */
    public void fire_eMsg_NetworkCongested(int param1) {
        dispatch("fire_eMsg_NetworkCongested", l -> l.onNetworkCongested(param1));
    }

    /**
     * Event 279, {@code eMsg_NetworkInRange}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkInRange} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     */
    public void fire_eMsg_NetworkInRange(int param1) {
        dispatch("fire_eMsg_NetworkInRange", l -> l.onNetworkInRange(param1));
    }

    /**
     * Event 280, {@code eMsg_NetworkNoLongerCongested}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkNoLongerCongested} of every listener, in the order they were
     * added.
     *
     * @param param1 the record's first header value
     */
    public void fire_eMsg_NetworkNoLongerCongested(int param1) {
        dispatch("fire_eMsg_NetworkNoLongerCongested", l -> l.onNetworkNoLongerCongested(param1));
    }

    /**
     * Event 281, {@code eMsg_NetworkOutOfRange}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkOutOfRange} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     */
    public void fire_eMsg_NetworkOutOfRange(int param1) {
        dispatch("fire_eMsg_NetworkOutOfRange", l -> l.onNetworkOutOfRange(param1));
    }

    /**
     * Event 283, {@code eMsg_OpenInterface}, called by the event thread: hands the event to
     * {@link eWirelessListener#onOpenInterface} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param text the record's text
     */
    public void fire_eMsg_OpenInterface(int param1, int param2, int param3, String text) {
        dispatch("fire_eMsg_OpenInterface", l -> l.onOpenInterface(param1, param2, param3, text));
    }

    /**
     * Event 285, {@code eMsg_PacketReceived}, called by the event thread: hands the event to
     * {@link eWirelessListener#onPacketReceived} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_PacketReceived(int param1, int param3) {
        dispatch("fire_eMsg_PacketReceived", l -> l.onPacketReceived(param1, param3));
    }

    /**
     * Event 286, {@code eMsg_PacketTransmitted}, called by the event thread: hands the event to
     * {@link eWirelessListener#onPacketTransmitted} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_PacketTransmitted(int param1, int param3) {
        dispatch("fire_eMsg_PacketTransmitted", l -> l.onPacketTransmitted(param1, param3));
    }

    /**
     * Event 287, {@code eMsg_PacketReceiveFailed}, called by the event thread: hands the event to
     * {@link eWirelessListener#onPacketReceiveFailed} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_PacketReceiveFailed(int param1, int param2, int param3) {
        dispatch("fire_eMsg_PacketReceiveFailed", l -> l.onPacketReceiveFailed(param1, param2, param3));
    }

    /**
     * Event 288, {@code eMsg_PacketTransmitFailed}, called by the event thread: hands the event to
     * {@link eWirelessListener#onPacketTransmitFailed} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_PacketTransmitFailed(int param1, int param2, int param3) {
        dispatch("fire_eMsg_PacketTransmitFailed", l -> l.onPacketTransmitFailed(param1, param2, param3));
    }

    /**
     * Event 289, {@code eMsg_RedialAttempt}, called by the event thread: hands the event to
     * {@link eWirelessListener#onRedialAttempt} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_RedialAttempt(int param1, int param2) {
        dispatch("fire_eMsg_RedialAttempt", l -> l.onRedialAttempt(param1, param2));
    }

    /**
     * Event 292, {@code eMsg_ResumeInterface}, called by the event thread: hands the event to
     * {@link eWirelessListener#onResumeInterface} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_ResumeInterface(int param1, int param2) {
        dispatch("fire_eMsg_ResumeInterface", l -> l.onResumeInterface(param1, param2));
    }

    /**
     * Event 293, {@code eMsg_SetActiveInterface}, called by the event thread: hands the event to
     * {@link eWirelessListener#onSetActiveInterface} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param4 the record's fourth header value
     * @param param3 the record's third header value
     */
    public void fire_eMsg_SetActiveInterface(int param1, int param2, int param4, int param3) {
        dispatch("fire_eMsg_SetActiveInterface", l -> l.onSetActiveInterface(param1, param2, param4, param3));
    }

    /**
     * Event 295, {@code eMsg_Shutdown}, called by the event thread: hands the event to
     * {@link eWirelessListener#onShutdown} of every listener, in the order they were added.
     */
    public void fire_eMsg_Shutdown() {
        dispatch("fire_eMsg_Shutdown", eWirelessListener::onShutdown);
    }

    /**
     * Event 296, {@code eMsg_SignalQuality}, called by the event thread: hands the event to
     * {@link eWirelessListener#onSignalQuality} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    public void fire_eMsg_SignalQuality(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_SignalQuality", l -> l.onSignalQuality(param1, param2, param3, param4));
    }

    /**
     * Event 297, {@code eMsg_SignalStrength}, called by the event thread: hands the event to
     * {@link eWirelessListener#onSignalStrength} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    public void fire_eMsg_SignalStrength(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_SignalStrength", l -> l.onSignalStrength(param1, param2, param3, param4));
    }

    /**
     * Event 298, {@code eMsg_SuspendInterface}, called by the event thread: hands the event to
     * {@link eWirelessListener#onSuspendInterface} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_SuspendInterface(int param1, int param2) {
        dispatch("fire_eMsg_SuspendInterface", l -> l.onSuspendInterface(param1, param2));
    }

    /**
     * Event 300, {@code eMsg_RadiusAuthentication}, called by the event thread: hands the event to
     * {@link eWirelessListener#onRadiusAuthentication} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    public void fire_eMsg_RadiusAuthentication(int param1, int param2) {
        dispatch("fire_eMsg_RadiusAuthentication", l -> l.onRadiusAuthentication(param1, param2));
    }

    /**
     * Event 301, {@code eMsg_NetworkAdapters}, called by the event thread: hands the event to
     * {@link eWirelessListener#onNetworkAdapters} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param adapters the adapters of the record
     */
    public void fire_eMsg_NetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
        dispatch("fire_eMsg_NetworkAdapters", l -> l.onNetworkAdapters(param1, param2, adapters));
    }

    /**
     * Event 302, {@code eMsg_RFModemStatus}, called by the event thread: hands the event to
     * {@link eWirelessListener#onRFModemStatus} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param field27 the byte at offset 27
     * @param field30 the byte at offset 30
     * @param field28 the byte at offset 28
     * @param field32 the byte at offset 32
     * @param field24 the unsigned byte at offset 24
     * @param field29 the byte at offset 29
     * @param field26 the byte at offset 26
     * @param field31 the byte at offset 31
     * @param field25 the byte at offset 25
     * @param field38 the unsigned 16-bit value at offset 38
     * @param field36 the unsigned 16-bit value at offset 36
     * @param field34 the unsigned 16-bit value at offset 34
     * @param data the record's 128 bytes from offset 40, a copy of its own for each listener
     */
    public void fire_eMsg_RFModemStatus(int param1, int param2, byte field27, byte field30, byte field28,
            byte field32, int field24, byte field29, byte field26, byte field31, byte field25, int field38,
            int field36, int field34, byte[] data) {
        dispatch("fire_eMsg_RFModemStatus", l -> l.onRFModemStatus(param1, param2, field27, field30, field28,
                field32, field24, field29, field26, field31, field25, field38, field36, field34, copy(data)));
    }

    /**
     * Event 303, {@code eMsg_RFModemStatistics}, called by the event thread: hands the event to
     * {@link eWirelessListener#onRFModemStatistics} of every listener, in the order they were added.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param field26 the unsigned 16-bit value at offset 26
     * @param field32 the unsigned 16-bit value at offset 32
     * @param field24 the unsigned 16-bit value at offset 24
     * @param field40 the unsigned 16-bit value at offset 40
     * @param field42 the unsigned 16-bit value at offset 42
     * @param field28 the unsigned 16-bit value at offset 28
     * @param field44 the unsigned 16-bit value at offset 44
     * @param field30 the unsigned 16-bit value at offset 30
     * @param field36 the unsigned 32-bit value at offset 36
     * @param data the record's 128 bytes from offset 46, a copy of its own for each listener
     */
    public void fire_eMsg_RFModemStatistics(int param1, int param2, int field26, int field32, int field24,
            int field40, int field42, int field28, int field44, int field30, long field36, byte[] data) {
        dispatch("fire_eMsg_RFModemStatistics", l -> l.onRFModemStatistics(param1, param2, field26, field32,
                field24, field40, field42, field28, field44, field30, field36, copy(data)));
    }
}
