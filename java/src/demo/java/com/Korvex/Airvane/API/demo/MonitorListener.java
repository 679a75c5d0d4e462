package com.Korvex.Airvane.API.demo;

import com.Korvex.Airvane.API.eConnectionInfo;
import com.Korvex.Airvane.API.eNetworkAdapters;
import com.Korvex.Airvane.API.eNetworkCapabilities;
import com.Korvex.Airvane.API.eNetworkStatus;
import com.Korvex.Airvane.API.eWirelessListener;

import java.util.ArrayList;

/**
 * Turns each event into the monitor's state and one line of text. The header values mean what the
 * simulated service makes them mean (docs/simulation.md): param1 is the interface's handle, param2 a
 * request's result, and so on.
 */
final class MonitorListener implements eWirelessListener {
    private final MonitorState state;

    MonitorListener(MonitorState state) {
        this.state = state;
    }

    private static String result(int result) {
        return result == 0 ? "" : " (result " + result + ")";
    }

    private static String yesNo(boolean flag, String yes, String no) {
        return flag ? yes : no;
    }

    @Override
    public void onNetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
        synchronized (state) {
            state.adapters = new ArrayList<>(adapters.getAdapterNames());
            state.adapterInUse = adapters.getValue();
            state.event("NetworkAdapters", adapters.getAdapterNames().size() + " adapters: "
                    + String.join(", ", adapters.getAdapterNames()));
        }
    }

    @Override
    public void onAdapterInitialized(int param1, String text) {
        state.event("AdapterInitialized", "interface " + param1 + " now uses " + text);
    }

    @Override
    public void onAdapterResetInProgress(int param1) {
        state.event("AdapterResetInProgress", "interface " + param1);
    }

    @Override
    public void onServiceHostEnded(int exitCode, String reason) {
        state.event("ServiceHostEnded", "exit code " + exitCode + ": " + reason);
    }

    @Override
    public void onLogon(int param1, int param2, String text) {
        synchronized (state) {
            state.logonResult = param2;
            state.user = text;
            state.event("Logon", param2 == 0 ? "logged on as " + text : "refused" + result(param2));
        }
    }

    @Override
    public void onLogoff(int param1, int param2) {
        state.event("Logoff", "logged off" + result(param2));
    }

    @Override
    public void onOpenInterface(int param1, int param2, int param3, String text) {
        synchronized (state) {
            state.openResult = param2;
            state.interfaceName = text;
            state.handle = param1;
            state.event("OpenInterface", text + " open, handle " + param1 + result(param2));
        }
    }

    @Override
    public void onCloseInterface(int param1, int param2) {
        state.event("CloseInterface", "interface " + param1 + " closed" + result(param2));
    }

    @Override
    public void onSetActiveInterface(int param1, int param2, int param4, int param3) {
        state.event("SetActiveInterface", "interface " + param1 + " active (was " + param3 + ")" + result(param2));
    }

    @Override
    public void onSignalStrength(int param1, int param2, int param3, int param4) {
        synchronized (state) {
            state.signal(param3, param4);
            state.event("SignalStrength", param3 + " % (" + param4 + " dBm)");
        }
    }

    @Override
    public void onSignalQuality(int param1, int param2, int param3, int param4) {
        synchronized (state) {
            state.quality = param3;
            state.frameErrors = param4;
            state.event("SignalQuality", param3 + " %, " + param4 + " frame errors per 1000");
        }
    }

    @Override
    public void onBatteryStrength(int param1, int param2, int param3, int param4) {
        synchronized (state) {
            state.battery = param3;
            state.minutesLeft = param4;
            state.event("BatteryStrength", param3 + " %, about " + param4 + " min left");
        }
    }

    @Override
    public void onBatteryMode(int param1, int param2, int param3) {
        synchronized (state) {
            state.batteryMode = param3;
            state.event("BatteryMode", "mode " + param3 + (param3 == 2 ? " (charging)" : ""));
        }
    }

    @Override
    public void onHardwareEvent(int param1, int param3) {
        String what = param3 == 1 ? "battery low" : param3 == 2 ? "external power connected" : "code " + param3;
        state.event("HardwareEvent", what);
    }

    @Override
    public void onNetworkStatus(int param1, int param2, eNetworkStatus status) {
        synchronized (state) {
            state.inRange = status.isFlag1();
            state.loggedOn = status.isFlag2();
            state.transmitter = status.isFlag3();
            state.congested = status.isFlag4();
            state.event("NetworkStatus", yesNo(status.isFlag1(), "in range", "out of range") + ", "
                    + yesNo(status.isFlag4(), "congested", "not congested"));
        }
    }

    @Override
    public void onNetworkInRange(int param1) {
        synchronized (state) {
            state.inRange = true;
            state.event("NetworkInRange", "back in range");
        }
    }

    @Override
    public void onNetworkOutOfRange(int param1) {
        synchronized (state) {
            state.inRange = false;
            state.event("NetworkOutOfRange", "out of range");
        }
    }

    @Override
    public void onNetworkCongested(int param1) {
        synchronized (state) {
            state.congested = true;
            state.event("NetworkCongested", "the network is congested");
        }
    }

    @Override
    public void onNetworkNoLongerCongested(int param1) {
        synchronized (state) {
            state.congested = false;
            state.event("NetworkNoLongerCongested", "congestion over");
        }
    }

    @Override
    public void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
        synchronized (state) {
            state.address = info.getFirstAddress();
            state.gateway = info.getSecondAddress();
            state.event("ConnectionInfo", info.getText() + " " + info.getFirstAddress() + " via " + info.getSecondAddress());
        }
    }

    @Override
    public void onNetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
        state.event("NetworkCapabilities", "packets up to " + capabilities.getValue1() + " bytes, "
                + capabilities.getValue2() + " bit/s, " + capabilities.getValue3() + " channels");
    }

    @Override
    public void onNetworkMessage(int param1, String text) {
        synchronized (state) {
            state.lastMessage = text;
            state.event("NetworkMessage", "\"" + text + "\"");
        }
    }

    @Override
    public void onNetworkSpecific(int param1, int param2, int param3, String text) {
        state.event("NetworkSpecific", "base station " + param3 + " " + text);
    }

    @Override
    public void onPacketReceived(int param1, int param3) {
        synchronized (state) {
            state.packetsReceived++;
            state.bytesReceived += param3;
            state.event("PacketReceived", param3 + " bytes");
        }
    }

    @Override
    public void onPacketTransmitted(int param1, int param3) {
        synchronized (state) {
            state.packetsSent++;
            state.bytesSent += param3;
            state.event("PacketTransmitted", param3 + " bytes");
        }
    }

    @Override
    public void onPacketReceiveFailed(int param1, int param2, int param3) {
        synchronized (state) {
            state.failures++;
            state.event("PacketReceiveFailed", param3 + " bytes, reason " + param2);
        }
    }

    @Override
    public void onPacketTransmitFailed(int param1, int param2, int param3) {
        synchronized (state) {
            state.failures++;
            state.event("PacketTransmitFailed", param3 + " bytes, reason " + param2);
        }
    }

    @Override
    public void onShutdown() {
        synchronized (state) {
            state.shutDown = true;
            state.event("Shutdown", "the service shut down");
        }
    }

    @Override
    public void onChangePassword(int param1, int param2) {
        state.event("ChangePassword", param2 == 0 ? "changed" : "refused" + result(param2));
    }

    @Override
    public void onRadiusAuthentication(int param1, int param2) {
        state.event("RadiusAuthentication", param2 == 0 ? "accepted" : "refused" + result(param2));
    }

    @Override
    public void onEnableTransmitter(int param1, int param2) {
        state.event("EnableTransmitter", "interface " + param1 + result(param2));
    }

    @Override
    public void onDisableTransmitter(int param1, int param2) {
        state.event("DisableTransmitter", "interface " + param1 + result(param2));
    }

    @Override
    public void onSuspendInterface(int param1, int param2) {
        state.event("SuspendInterface", "interface " + param1 + result(param2));
    }

    @Override
    public void onResumeInterface(int param1, int param2) {
        state.event("ResumeInterface", "interface " + param1 + result(param2));
    }

    @Override
    public void onRedialAttempt(int param1, int param2) {
        state.event("RedialAttempt", "attempt " + param2);
    }

    @Override
    public void onRFModemStatus(int param1, int param2, byte field27, byte field30, byte field28, byte field32,
            int field24, byte field29, byte field26, byte field31, byte field25, int field38, int field36,
            int field34, byte[] data) {
        state.event("RFModemStatus", "level " + field24 + "/255, firmware " + field27 + "." + field28);
    }

    @Override
    public void onRFModemStatistics(int param1, int param2, int field26, int field32, int field24, int field40,
            int field42, int field28, int field44, int field30, long field36, byte[] data) {
        state.event("RFModemStatistics", field24 + " frames sent, " + field26 + " received");
    }
}
