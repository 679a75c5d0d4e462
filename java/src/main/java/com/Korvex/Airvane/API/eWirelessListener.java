package com.Korvex.Airvane.API;

/**
 * Receives the events of the wireless service, one method per event, each a no-op unless overridden.
 *
 * <p>Register a listener with {@link eWirelessAPI#addListener}. The methods run on the native library's
 * event thread, one event at a time in the order the service posted them, so a method that blocks delays
 * every later event. An exception thrown by a method goes to the API object's
 * {@link eListenerErrorHandler}; the other listeners still receive the event.
 *
 * <p>Parameter names: {@code param1} to {@code param4} are the four header values of the service's event
 * record, passed on unchanged (all 32 bits set arrive as -1); the service gives them no meaning that the
 * native library relies on, and some events pass them out of order or leave one out, as the names show.
 * {@code text} is the record's text. The radio-modem events pass payload fields named after their byte
 * offset in the record: {@code field27} is the field at offset 27. The meanings that the development
 * build's simulated service gives the values are listed in its documentation (docs/simulation.md).
 *
 * <p>Each method names the request that its event answers; the others are notifications that the service
 * sends by itself.
 */
public interface eWirelessListener {
    /**
     * Event 257, {@code eMsg_AdapterInitialized}: the adapter chosen with {@link eWirelessAPI#eUseAdapter}
     * is ready; it follows AdapterResetInProgress.
     *
     * @param param1 the record's first header value
     * @param text the record's text (the simulated service: the adapter), "" when it carries none
     */
    default void onAdapterInitialized(int param1, String text) {
    }

    /**
     * Event 258, {@code eMsg_AdapterResetInProgress}: the adapter chosen with
     * {@link eWirelessAPI#eUseAdapter} is being reset.
     *
     * @param param1 the record's first header value
     */
    default void onAdapterResetInProgress(int param1) {
    }

    /**
     * Event 259, {@code eMsg_BatteryMode}: the battery mode: the answer to
     * {@link eWirelessAPI#eGetBatteryMode} and {@link eWirelessAPI#eSetBatteryMode}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    default void onBatteryMode(int param1, int param2, int param3) {
    }

    /**
     * Event 260, {@code eMsg_BatteryStrength}: the battery's charge: the answer to
     * {@link eWirelessAPI#eGetBatteryStrength}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    default void onBatteryStrength(int param1, int param2, int param3, int param4) {
    }

    /**
     * Event 261, {@code eMsg_ChangePassword}: the answer to {@link eWirelessAPI#eChangePassword}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onChangePassword(int param1, int param2) {
    }

    /**
     * Event 262, {@code eMsg_ConnectionInfo}: the connection's addresses and flags: the answer to
     * {@link eWirelessAPI#eGetConnectionInfo}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param info the connection information of the record
     */
    default void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
    }

    /**
     * Event 264, {@code eMsg_CloseInterface}: an interface was closed: the answer to
     * {@link eWirelessAPI#eCloseInterface}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onCloseInterface(int param1, int param2) {
    }

    /**
     * Event 266, {@code eMsg_DisableTransmitter}: the answer to {@link eWirelessAPI#eDisableTransmitter}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onDisableTransmitter(int param1, int param2) {
    }

    /**
     * Event 267, {@code eMsg_EnableTransmitter}: the answer to {@link eWirelessAPI#eEnableTransmitter}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onEnableTransmitter(int param1, int param2) {
    }

    /**
     * Event 271, {@code eMsg_HardwareEvent}: a notification of the hardware, not the answer to a request.
     * The record's second header value is not passed.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    default void onHardwareEvent(int param1, int param3) {
    }

    /**
     * Event 272, {@code eMsg_Logon}: the answer to {@link eWirelessAPI#eLogon}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param text the record's text
     */
    default void onLogon(int param1, int param2, String text) {
    }

    /**
     * Event 273, {@code eMsg_Logoff}: the answer to {@link eWirelessAPI#eLogoff}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onLogoff(int param1, int param2) {
    }

    /**
     * Event 274, {@code eMsg_NetworkCapabilities}: the answer to
     * {@link eWirelessAPI#eGetNetworkCapabilities}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param capabilities the three values of the record
     */
    default void onNetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
    }

    /**
     * Event 275, {@code eMsg_NetworkMessage}: a message of the network, not the answer to a request.
     *
     * @param param1 the record's first header value
     * @param text the record's text
     */
    default void onNetworkMessage(int param1, String text) {
    }

    /**
     * Event 276, {@code eMsg_NetworkSpecific}: the answer to {@link eWirelessAPI#eGetNetworkSpecific}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param text the record's text
     */
    default void onNetworkSpecific(int param1, int param2, int param3, String text) {
    }

    /**
     * Event 277, {@code eMsg_NetworkStatus}: the answer to {@link eWirelessAPI#eGetNetworkStatus}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param status the four flags of the record
     */
    default void onNetworkStatus(int param1, int param2, eNetworkStatus status) {
    }

    /**
     * Event 278, {@code eMsg_NetworkCongested}: a notification: the network is congested.
     *
     * @param param1 the record's first header value
     */
    default void onNetworkCongested(int param1) {
    }

    /**
     * Event 279, {@code eMsg_NetworkInRange}: a notification: the network is in range again.
     *
     * @param param1 the record's first header value
     */
    default void onNetworkInRange(int param1) {
    }

    /**
     * Event 280, {@code eMsg_NetworkNoLongerCongested}: a notification: the network is no longer
     * congested.
     *
     * @param param1 the record's first header value
     */
    default void onNetworkNoLongerCongested(int param1) {
    }

    /**
     * Event 281, {@code eMsg_NetworkOutOfRange}: a notification: the network is out of range.
     *
     * @param param1 the record's first header value
     */
    default void onNetworkOutOfRange(int param1) {
    }

    /**
     * Event 283, {@code eMsg_OpenInterface}: an interface was opened: the answer to
     * {@link eWirelessAPI#eOpenInterface}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param text the record's text
     */
    default void onOpenInterface(int param1, int param2, int param3, String text) {
    }

    /**
     * Event 285, {@code eMsg_PacketReceived}: a notification: a packet was received.
     * The record's second header value is not passed.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    default void onPacketReceived(int param1, int param3) {
    }

    /**
     * Event 286, {@code eMsg_PacketTransmitted}: a notification: a packet was sent.
     * The record's second header value is not passed.
     *
     * @param param1 the record's first header value
     * @param param3 the record's third header value
     */
    default void onPacketTransmitted(int param1, int param3) {
    }

    /**
     * Event 287, {@code eMsg_PacketReceiveFailed}: a notification: a packet could not be received.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    default void onPacketReceiveFailed(int param1, int param2, int param3) {
    }

    /**
     * Event 288, {@code eMsg_PacketTransmitFailed}: a notification: a packet could not be sent.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     */
    default void onPacketTransmitFailed(int param1, int param2, int param3) {
    }

    /**
     * Event 289, {@code eMsg_RedialAttempt}: the answer to {@link eWirelessAPI#eSendRedialMessage}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onRedialAttempt(int param1, int param2) {
    }

    /**
     * Event 292, {@code eMsg_ResumeInterface}: the answer to {@link eWirelessAPI#eResumeInterface}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onResumeInterface(int param1, int param2) {
    }

    /**
     * Event 293, {@code eMsg_SetActiveInterface}: the answer to {@link eWirelessAPI#eSetActiveInterface}.
     * The fourth header value comes before the third.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param4 the record's fourth header value
     * @param param3 the record's third header value
     */
    default void onSetActiveInterface(int param1, int param2, int param4, int param3) {
    }

    /**
     * Event 295, {@code eMsg_Shutdown}: the service shuts down: the answer to
     * {@link eWirelessAPI#eShutdown}.
     */
    default void onShutdown() {
    }

    /**
     * Event 296, {@code eMsg_SignalQuality}: the answer to {@link eWirelessAPI#eGetSignalQuality}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    default void onSignalQuality(int param1, int param2, int param3, int param4) {
    }

    /**
     * Event 297, {@code eMsg_SignalStrength}: the answer to {@link eWirelessAPI#eGetSignalStrength}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param param3 the record's third header value
     * @param param4 the record's fourth header value
     */
    default void onSignalStrength(int param1, int param2, int param3, int param4) {
    }

    /**
     * Event 298, {@code eMsg_SuspendInterface}: the answer to {@link eWirelessAPI#eSuspendInterface}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onSuspendInterface(int param1, int param2) {
    }

    /**
     * Event 300, {@code eMsg_RadiusAuthentication}: the answer to {@link eWirelessAPI#eAuthenticate}.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     */
    default void onRadiusAuthentication(int param1, int param2) {
    }

    /**
     * Event 301, {@code eMsg_NetworkAdapters}: the network adapters the service knows, not the answer to a
     * request.
     *
     * @param param1 the record's first header value
     * @param param2 the record's second header value
     * @param adapters the adapters of the record
     */
    default void onNetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
    }

    /**
     * Event 302, {@code eMsg_RFModemStatus}: the radio modem's status: the answer to
     * {@link eWirelessAPI#eGetRFModemStatus}.
     * The {@code byte} fields carry the record's 8 bits (128 to 255 arrive as -128 to
     * -1); {@code field24} is the unsigned byte at 24, and {@code field34} to {@code field38} are unsigned
     * 16-bit values. {@code data} holds the record's 128 bytes from offset 40; each listener gets its own
     * copy.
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
    default void onRFModemStatus(int param1, int param2, byte field27, byte field30, byte field28,
            byte field32, int field24, byte field29, byte field26, byte field31, byte field25, int field38,
            int field36, int field34, byte[] data) {
    }

    /**
     * Event 303, {@code eMsg_RFModemStatistics}: the radio modem's counters: the answer to
     * {@link eWirelessAPI#eGetRFModemStatistics}.
     * The {@code int} fields are unsigned 16-bit values of the record,
     * {@code field36} its 32-bit value at offset 36, and {@code data} its 128 bytes from offset 46; each
     * listener gets its own copy.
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
    default void onRFModemStatistics(int param1, int param2, int field26, int field32, int field24,
            int field40, int field42, int field28, int field44, int field30, long field36, byte[] data) {
    }

    /**
     * Not an event of the service: the service host ({@link eServiceHost}), the process that runs the
     * service library, has ended (the service library crashed, the host was killed, it stopped answering
     * within {@code lumapij.serviceHost.timeout} and was ended, or it could not start). Called once for
     * each end of a host, for the listeners of every {@link eWirelessAPI} object alive at that moment, on
     * a thread of the native library that reports the end, named {@code lumapij-service-host} (not the
     * event thread, and never a thread that is waiting in a native). From then on every native returns
     * {@link eStatus#SERVICE_HOST_ENDED} until {@link eWirelessAPI#eCloseApi}; after it, the next
     * {@link eWirelessAPI#eOpenApi} starts a new host. A listener may call any native from here. An
     * exception it throws goes to the object's {@link eListenerErrorHandler}, with the callback name
     * {@code "onServiceHostEnded"}. Never called while the service runs in the JVM's own process.
     *
     * @param exitCode the host's exit code (on POSIX 128 + N for a host ended by signal N; -1 when it
     *        could not be started)
     * @param reason why it ended, one sentence in words (also {@link eServiceHost#lastEndReason})
     */
    default void onServiceHostEnded(int exitCode, String reason) {
    }
}
