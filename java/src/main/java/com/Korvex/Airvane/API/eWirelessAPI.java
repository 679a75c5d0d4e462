package com.Korvex.Airvane.API;

import java.util.Objects;
import java.util.Vector;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.function.Consumer;

/**
 * The wireless connection service, reached through the native library {@code lumapij}.
 *
 * <p>Requests. Every {@code native} method makes one request of the service and returns its int status,
 * 0 meaning success. Most answers come later as events. A few methods hand values back at once: an
 * interface handle stored into an {@link eInterfaceHandle}, a vector filled with handle objects,
 * statistics stored into an {@link eStatistics}, a text file of names.
 *
 * <p>Events. {@link #eOpenApi} starts the native library's event thread. For each event the service
 * posts, that thread calls the matching {@code fire_eMsg_<Name>} method of this object, which hands the
 * event to every registered {@link eWirelessListener}, in the order they were added. A subclass may
 * override the {@code fire_eMsg_} methods instead; the native library finds them by name and signature on
 * the object's own class. They may also be called directly, to simulate an event.
 *
 * <p>Listener failures. An exception thrown by a listener would reach the event thread, which discards
 * it. Instead each one is caught, handed to the {@link eListenerErrorHandler} (by default
 * {@link eListenerErrorHandler#PRINT_TO_STDERR}), and the event goes on to the remaining listeners.
 *
 * <p>Loading. The class loads the native library when it is initialised: the file named by the system
 * property {@code lumapij.library} if set, else {@code lumapij} from {@code java.library.path}. If that
 * fails the class still works without it (value classes, listeners, the {@code fire_eMsg_} methods), and
 * every native throws {@link UnsatisfiedLinkError}; {@link #libraryError} says why. The event thread looks
 * up the value classes through the system class loader, so this package must be on the application's
 * class path.
 */
public class eWirelessAPI {
    static {
        NativeLibrary.touch();
    }

    private final CopyOnWriteArrayList<eWirelessListener> listeners = new CopyOnWriteArrayList<>();

    {
        ScenarioRecorder.attachIfRequested(this);  // -Dlumapij.record=<file> records every session
    }

    private volatile eListenerErrorHandler errorHandler = eListenerErrorHandler.PRINT_TO_STDERR;

    /** True when the native library was loaded. */
    public static boolean isLibraryLoaded() {
        return NativeLibrary.isLoaded();
    }

    /** Why the native library could not be loaded, or null when it was. */
    public static UnsatisfiedLinkError libraryError() {
        return NativeLibrary.error();
    }

    /** The file that was loaded (or that loading was tried with); a bare file name when none was found. */
    public static String libraryLocation() {
        return NativeLibrary.location();
    }

    /** Throws the loading failure, so that a program that needs the library can stop early and clearly. */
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

    /** Adds a listener; adding one that is already registered changes nothing. */
    public void addListener(eWirelessListener listener) {
        listeners.addIfAbsent(Objects.requireNonNull(listener, "listener"));
    }

    /** Removes a listener; returns false if it was not registered. */
    public boolean removeListener(eWirelessListener listener) {
        return listeners.remove(listener);
    }

    /** Sets who is told about listener exceptions; null restores {@link eListenerErrorHandler#PRINT_TO_STDERR}. */
    public void setListenerErrorHandler(eListenerErrorHandler handler) {
        errorHandler = handler == null ? eListenerErrorHandler.PRINT_TO_STDERR : handler;
    }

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
            // The handler failed too; stderr is the last place left where this can be seen.
            handlerError.addSuppressed(error);
            System.err.println("lumapij: listener error handler failed in " + callback);
            handlerError.printStackTrace();
        }
    }

    private static byte[] copy(byte[] data) {
        return data == null ? null : data.clone();
    }

    // ---- Session ------------------------------------------------------------------------------------

    /** Opens the session with the service and starts the event thread. Returns 0. */
    public native int eOpenApi();

    /** Ends the session and the event thread. Returns 0. */
    public native int eCloseApi();

    // ---- Requests about one interface ---------------------------------------------------------------

    public native int eCloseInterface(eInterfaceHandle handle);

    public native int eDisableTransmitter(eInterfaceHandle handle);

    public native int eEnableTransmitter(eInterfaceHandle handle);

    public native int eGetBatteryMode(eInterfaceHandle handle);

    public native int eGetBatteryStrength(eInterfaceHandle handle);

    public native int eGetNetworkCapabilities(eInterfaceHandle handle);

    public native int eGetNetworkSpecific(eInterfaceHandle handle);

    public native int eGetNetworkStatus(eInterfaceHandle handle);

    public native int eGetRFModemStatistics(eInterfaceHandle handle);

    public native int eGetRFModemStatus(eInterfaceHandle handle);

    public native int eGetSignalQuality(eInterfaceHandle handle);

    public native int eGetSignalStrength(eInterfaceHandle handle);

    public native int eResetStatistics(eInterfaceHandle handle);

    public native int eResumeInterface(eInterfaceHandle handle);

    public native int eSendRedialMessage(eInterfaceHandle handle);

    public native int eSetActiveInterface(eInterfaceHandle handle);

    public native int eSuspendInterface(eInterfaceHandle handle);

    /** Stores the active interface's handle into {@code activeHandle}. */
    public native int eGetActiveInterface(eInterfaceHandle activeHandle);

    /** The mode is passed to the service unchanged. */
    public native int eSetBatteryMode(eInterfaceHandle handle, int mode);

    // ---- Requests about the service as a whole ------------------------------------------------------

    public native int eGetConnectionInfo();

    public native int eLogoff();

    public native int eShutdown();

    // ---- Requests with texts ------------------------------------------------------------------------

    public native int eChangePassword(String first, String second);

    public native int eAuthenticate(String first, String second);

    public native int eUseAdapter(eInterfaceHandle handle, String adapter);

    /** On success stores the new interface's handle into {@code newHandle}. */
    public native int eOpenInterface(String first, String second, eInterfaceHandle newHandle);

    public native int eLogon(String first, String second, String third, String fourth);

    // ---- Enumerations and statistics ----------------------------------------------------------------

    /** Appends one {@link eInterfaceHandle} per interface the service lists. Returns 0. */
    public native int eGetAllInterfaceHandles(Vector<? super eInterfaceHandle> handles);

    /** Writes the names of the connections, as ANSI text, into the file {@code fileName}. */
    public native int neGetConnectionNames(String fileName);

    /** Writes the names of the interfaces of {@code first}, as ANSI text, into the file {@code fileName}. */
    public native int neGetInterfaceNames(String first, String fileName);

    /** Stores the interface's traffic statistics into {@code statistics} through its six setters. */
    public native int eGetStatistics(eInterfaceHandle handle, eStatistics statistics);

    // ---- Events: called by the native library's event thread ----------------------------------------

    public void fire_eMsg_AdapterInitialized(int param1, String text) {
        dispatch("fire_eMsg_AdapterInitialized", l -> l.onAdapterInitialized(param1, text));
    }

    public void fire_eMsg_AdapterResetInProgress(int param1) {
        dispatch("fire_eMsg_AdapterResetInProgress", l -> l.onAdapterResetInProgress(param1));
    }

    public void fire_eMsg_BatteryMode(int param1, int param2, int param3) {
        dispatch("fire_eMsg_BatteryMode", l -> l.onBatteryMode(param1, param2, param3));
    }

    public void fire_eMsg_BatteryStrength(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_BatteryStrength", l -> l.onBatteryStrength(param1, param2, param3, param4));
    }

    public void fire_eMsg_ChangePassword(int param1, int param2) {
        dispatch("fire_eMsg_ChangePassword", l -> l.onChangePassword(param1, param2));
    }

    public void fire_eMsg_ConnectionInfo(int param1, int param2, eConnectionInfo info) {
        dispatch("fire_eMsg_ConnectionInfo", l -> l.onConnectionInfo(param1, param2, info));
    }

    public void fire_eMsg_CloseInterface(int param1, int param2) {
        dispatch("fire_eMsg_CloseInterface", l -> l.onCloseInterface(param1, param2));
    }

    public void fire_eMsg_DisableTransmitter(int param1, int param2) {
        dispatch("fire_eMsg_DisableTransmitter", l -> l.onDisableTransmitter(param1, param2));
    }

    public void fire_eMsg_EnableTransmitter(int param1, int param2) {
        dispatch("fire_eMsg_EnableTransmitter", l -> l.onEnableTransmitter(param1, param2));
    }

    public void fire_eMsg_HardwareEvent(int param1, int param3) {
        dispatch("fire_eMsg_HardwareEvent", l -> l.onHardwareEvent(param1, param3));
    }

    public void fire_eMsg_Logon(int param1, int param2, String text) {
        dispatch("fire_eMsg_Logon", l -> l.onLogon(param1, param2, text));
    }

    public void fire_eMsg_Logoff(int param1, int param2) {
        dispatch("fire_eMsg_Logoff", l -> l.onLogoff(param1, param2));
    }

    public void fire_eMsg_NetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
        dispatch("fire_eMsg_NetworkCapabilities", l -> l.onNetworkCapabilities(param1, param2, capabilities));
    }

    public void fire_eMsg_NetworkMessage(int param1, String text) {
        dispatch("fire_eMsg_NetworkMessage", l -> l.onNetworkMessage(param1, text));
    }

    public void fire_eMsg_NetworkSpecific(int param1, int param2, int param3, String text) {
        dispatch("fire_eMsg_NetworkSpecific", l -> l.onNetworkSpecific(param1, param2, param3, text));
    }

    public void fire_eMsg_NetworkStatus(int param1, int param2, eNetworkStatus status) {
        dispatch("fire_eMsg_NetworkStatus", l -> l.onNetworkStatus(param1, param2, status));
    }

    public void fire_eMsg_NetworkCongested(int param1) {
        dispatch("fire_eMsg_NetworkCongested", l -> l.onNetworkCongested(param1));
    }

    public void fire_eMsg_NetworkInRange(int param1) {
        dispatch("fire_eMsg_NetworkInRange", l -> l.onNetworkInRange(param1));
    }

    public void fire_eMsg_NetworkNoLongerCongested(int param1) {
        dispatch("fire_eMsg_NetworkNoLongerCongested", l -> l.onNetworkNoLongerCongested(param1));
    }

    public void fire_eMsg_NetworkOutOfRange(int param1) {
        dispatch("fire_eMsg_NetworkOutOfRange", l -> l.onNetworkOutOfRange(param1));
    }

    public void fire_eMsg_OpenInterface(int param1, int param2, int param3, String text) {
        dispatch("fire_eMsg_OpenInterface", l -> l.onOpenInterface(param1, param2, param3, text));
    }

    public void fire_eMsg_PacketReceived(int param1, int param3) {
        dispatch("fire_eMsg_PacketReceived", l -> l.onPacketReceived(param1, param3));
    }

    public void fire_eMsg_PacketTransmitted(int param1, int param3) {
        dispatch("fire_eMsg_PacketTransmitted", l -> l.onPacketTransmitted(param1, param3));
    }

    public void fire_eMsg_PacketReceiveFailed(int param1, int param2, int param3) {
        dispatch("fire_eMsg_PacketReceiveFailed", l -> l.onPacketReceiveFailed(param1, param2, param3));
    }

    public void fire_eMsg_PacketTransmitFailed(int param1, int param2, int param3) {
        dispatch("fire_eMsg_PacketTransmitFailed", l -> l.onPacketTransmitFailed(param1, param2, param3));
    }

    public void fire_eMsg_RedialAttempt(int param1, int param2) {
        dispatch("fire_eMsg_RedialAttempt", l -> l.onRedialAttempt(param1, param2));
    }

    public void fire_eMsg_ResumeInterface(int param1, int param2) {
        dispatch("fire_eMsg_ResumeInterface", l -> l.onResumeInterface(param1, param2));
    }

    public void fire_eMsg_SetActiveInterface(int param1, int param2, int param4, int param3) {
        dispatch("fire_eMsg_SetActiveInterface", l -> l.onSetActiveInterface(param1, param2, param4, param3));
    }

    public void fire_eMsg_Shutdown() {
        dispatch("fire_eMsg_Shutdown", eWirelessListener::onShutdown);
    }

    public void fire_eMsg_SignalQuality(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_SignalQuality", l -> l.onSignalQuality(param1, param2, param3, param4));
    }

    public void fire_eMsg_SignalStrength(int param1, int param2, int param3, int param4) {
        dispatch("fire_eMsg_SignalStrength", l -> l.onSignalStrength(param1, param2, param3, param4));
    }

    public void fire_eMsg_SuspendInterface(int param1, int param2) {
        dispatch("fire_eMsg_SuspendInterface", l -> l.onSuspendInterface(param1, param2));
    }

    public void fire_eMsg_RadiusAuthentication(int param1, int param2) {
        dispatch("fire_eMsg_RadiusAuthentication", l -> l.onRadiusAuthentication(param1, param2));
    }

    public void fire_eMsg_NetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
        dispatch("fire_eMsg_NetworkAdapters", l -> l.onNetworkAdapters(param1, param2, adapters));
    }

    public void fire_eMsg_RFModemStatus(int param1, int param2, byte field27, byte field30, byte field28,
            byte field32, int field24, byte field29, byte field26, byte field31, byte field25, int field38,
            int field36, int field34, byte[] data) {
        dispatch("fire_eMsg_RFModemStatus", l -> l.onRFModemStatus(param1, param2, field27, field30, field28,
                field32, field24, field29, field26, field31, field25, field38, field36, field34, copy(data)));
    }

    public void fire_eMsg_RFModemStatistics(int param1, int param2, int field26, int field32, int field24,
            int field40, int field42, int field28, int field44, int field30, long field36, byte[] data) {
        dispatch("fire_eMsg_RFModemStatistics", l -> l.onRFModemStatistics(param1, param2, field26, field32,
                field24, field40, field42, field28, field44, field30, field36, copy(data)));
    }
}
