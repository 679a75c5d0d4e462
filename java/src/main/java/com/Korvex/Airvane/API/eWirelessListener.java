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
 * offset in the record: {@code field27} is the field at offset 27.
 */
public interface eWirelessListener {
    default void onAdapterInitialized(int param1, String text) {
    }

    default void onAdapterResetInProgress(int param1) {
    }

    default void onBatteryMode(int param1, int param2, int param3) {
    }

    default void onBatteryStrength(int param1, int param2, int param3, int param4) {
    }

    default void onChangePassword(int param1, int param2) {
    }

    default void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
    }

    default void onCloseInterface(int param1, int param2) {
    }

    default void onDisableTransmitter(int param1, int param2) {
    }

    default void onEnableTransmitter(int param1, int param2) {
    }

    /** The record's second header value is not passed. */
    default void onHardwareEvent(int param1, int param3) {
    }

    default void onLogon(int param1, int param2, String text) {
    }

    default void onLogoff(int param1, int param2) {
    }

    default void onNetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
    }

    default void onNetworkMessage(int param1, String text) {
    }

    default void onNetworkSpecific(int param1, int param2, int param3, String text) {
    }

    default void onNetworkStatus(int param1, int param2, eNetworkStatus status) {
    }

    default void onNetworkCongested(int param1) {
    }

    default void onNetworkInRange(int param1) {
    }

    default void onNetworkNoLongerCongested(int param1) {
    }

    default void onNetworkOutOfRange(int param1) {
    }

    default void onOpenInterface(int param1, int param2, int param3, String text) {
    }

    /** The record's second header value is not passed. */
    default void onPacketReceived(int param1, int param3) {
    }

    /** The record's second header value is not passed. */
    default void onPacketTransmitted(int param1, int param3) {
    }

    default void onPacketReceiveFailed(int param1, int param2, int param3) {
    }

    default void onPacketTransmitFailed(int param1, int param2, int param3) {
    }

    default void onRedialAttempt(int param1, int param2) {
    }

    default void onResumeInterface(int param1, int param2) {
    }

    /** The fourth header value comes before the third. */
    default void onSetActiveInterface(int param1, int param2, int param4, int param3) {
    }

    default void onShutdown() {
    }

    default void onSignalQuality(int param1, int param2, int param3, int param4) {
    }

    default void onSignalStrength(int param1, int param2, int param3, int param4) {
    }

    default void onSuspendInterface(int param1, int param2) {
    }

    default void onRadiusAuthentication(int param1, int param2) {
    }

    default void onNetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
    }

    /**
     * Radio-modem status. The {@code byte} fields carry the record's 8 bits (128 to 255 arrive as -128 to
     * -1); {@code field24} is the unsigned byte at 24, and {@code field34} to {@code field38} are unsigned
     * 16-bit values. {@code data} holds the record's 128 bytes from offset 40; each listener gets its own
     * copy.
     */
    default void onRFModemStatus(int param1, int param2, byte field27, byte field30, byte field28,
            byte field32, int field24, byte field29, byte field26, byte field31, byte field25, int field38,
            int field36, int field34, byte[] data) {
    }

    /**
     * Radio-modem statistics. The {@code int} fields are unsigned 16-bit values of the record,
     * {@code field36} its 32-bit value at offset 36, and {@code data} its 128 bytes from offset 46; each
     * listener gets its own copy.
     */
    default void onRFModemStatistics(int param1, int param2, int field26, int field32, int field24,
            int field40, int field42, int field28, int field44, int field30, long field36, byte[] data) {
    }
}
