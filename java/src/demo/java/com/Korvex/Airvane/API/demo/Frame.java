package com.Korvex.Airvane.API.demo;

import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/** The monitor's screen as lines of text, drawn from its state. */
final class Frame {
    private final String title;
    private final Sparkline sparkline;

    Frame(String title, Sparkline sparkline) {
        this.title = title;
        this.sparkline = sparkline;
    }

    private static String or(Object value, String unknown) {
        return value == null ? unknown : String.valueOf(value);
    }

    private static String flag(Boolean value, String yes, String no) {
        return value == null ? "?" : value ? yes : no;
    }

    private static String kilobytes(long bytes) {
        return String.format(Locale.ROOT, "%.1f kB", bytes / 1000.0);
    }

    /** The screen in at most {@code rows} lines: on a short terminal the list of last events shrinks first. */
    List<String> draw(MonitorState s, int rows) {
        List<String> lines = new ArrayList<>();
        synchronized (s) {
            lines.add(String.format(Locale.ROOT, "%s   %6.1f s", title, s.seconds()));
            StringBuilder adapters = new StringBuilder();
            for (int i = 0; i < s.adapters.size(); i++) {
                adapters.append(i == 0 ? "" : ", ").append(s.adapters.get(i)).append(i == s.adapterInUse ? " [in use]" : "");
            }
            lines.add("Adapters   " + (adapters.length() == 0 ? "?" : adapters));
            lines.add("Networks   " + (s.networks.isEmpty() ? "?" : String.join("   ", s.networks)));
            lines.add("Logon      " + (s.logonResult == null ? "..." : s.logonResult == 0 ? s.user : "refused"));
            lines.add("Interface  " + (s.interfaceName == null ? "..."
                    : (s.connection == null ? "" : s.connection + " / ") + s.interfaceName + "  handle " + s.handle
                    + (s.address == null ? "" : "  " + s.address + " via " + s.gateway)));
            lines.add("Signal     " + (s.signal == null ? "?" : String.format(Locale.ROOT, "%3d %%  %4d dBm  ", s.signal, s.dbm))
                    + sparkline.draw(s.signalHistory()));
            lines.add("Quality    " + (s.quality == null ? "?"
                    : String.format(Locale.ROOT, "%3d %%  %d frame errors per 1000", s.quality, s.frameErrors)));
            lines.add("Battery    " + (s.battery == null ? "?"
                    : String.format(Locale.ROOT, "%3d %%  about %d min left", s.battery, s.minutesLeft))
                    + (s.batteryMode != null && s.batteryMode == 2 ? "  charging" : ""));
            lines.add("Network    " + flag(s.inRange, "in range", "OUT OF RANGE") + "  " + flag(s.congested, "CONGESTED", "not congested")
                    + "  transmitter " + flag(s.transmitter, "on", "off") + (s.shutDown ? "  SHUT DOWN" : ""));
            lines.add("Traffic    sent " + s.packetsSent + " packets / " + kilobytes(s.bytesSent) + "   received "
                    + s.packetsReceived + " / " + kilobytes(s.bytesReceived) + "   failed " + s.failures);
            lines.add("Message    " + or(s.lastMessage, ""));
            lines.add("Last events (" + s.eventCount() + " in all)");
            int slots = Math.max(0, Math.min(MonitorState.LAST_EVENTS, rows - lines.size() - 1));
            List<String> last = s.lastEvents();
            List<String> newest = last.subList(Math.max(0, last.size() - slots), last.size());
            for (int i = 0; i < slots; i++) {
                lines.add(i < newest.size() ? newest.get(i) : "");
            }
            lines.add("Ctrl-C ends the monitor and closes the session.");
        }
        return lines;
    }
}
