package com.Korvex.Airvane.API;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.lang.ref.WeakReference;
import java.nio.charset.StandardCharsets;
import java.time.Instant;
import java.time.temporal.ChronoUnit;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.Iterator;
import java.util.List;
import java.util.Map;
import java.util.logging.Level;
import java.util.logging.Logger;
import java.util.regex.Pattern;

/**
 * Writes every event it hears as one line of a scenario file, so that what a session told Java in the
 * field can be replayed on the simulated service at the desk (docs/recording.md).
 *
 * <p>Each event becomes {@code at <time> <Event> <field>=<value> ...}: the time in milliseconds after
 * the first event of the session, and exactly the values the listener method received, under the
 * scenario format's names for them (docs/scenario-format.md). Each line is written and flushed as it
 * comes, so an application that crashes loses at most the line being written.
 *
 * <p>One file holds one session. Each {@link eWirelessAPI#eOpenApi} that opens a session starts an event
 * thread of the library's own for it, which delivers that session's events and no other's; the recorder
 * tells the sessions apart by it. The first event on a thread it has not seen starts the next session's
 * file, named after the first with a number, {@code field.scenario}, {@code field-2.scenario},
 * {@code field-3.scenario}; the numbers count the sessions of the process for that file name, and an
 * existing file is replaced. A late callback of an old session (one that was still running, or held back
 * by a listener before the recorder, when the next session opened) comes on the old session's thread, and
 * goes to the old session's file, at its time in that session; it never splits the new session's file.
 * A session's file stays open while its thread lives.
 *
 * <p>Recording never stands in the way of delivery: when a file cannot be written the recorder says so
 * once, as a {@code WARNING} of the logger {@value #LOGGER}, and records nothing more; the other
 * listeners get their events as before.
 *
 * <p>Setting the system property {@value #PROPERTY} to a file name makes every {@link eWirelessAPI} made
 * afterwards record its sessions that way, without a change to the application.
 */
public final class ScenarioRecorder implements eWirelessListener {
    /** The system property that names the file every new {@link eWirelessAPI} records into. */
    public static final String PROPERTY = "lumapij.record";
    /** The logger a failure to write is reported to. */
    public static final String LOGGER = "com.Korvex.Airvane.API";

    // The scenario format takes at most this many UTF-16 units of a text.
    private static final int MAX_TEXT_UNITS = 2000;
    private static final Pattern ADDRESS = Pattern.compile("[0-9]{1,3}(\\.[0-9]{1,3}){3}");
    // Sessions recorded so far in this process, by file, so that each gets a file of its own.
    private static final Map<File, Integer> sessionsByFile = new HashMap<>();

    private final File file;
    /** The session whose thread delivered the newest first event; null before the first event. */
    private Session current;
    /** Earlier sessions whose threads may still deliver late callbacks. */
    private final List<Session> earlier = new ArrayList<>();
    private boolean stopped;

    /** One session's file, the thread that delivers its events, and when its first event came. */
    private static final class Session {
        final WeakReference<Thread> thread;
        final File file;
        final long startNanos;
        OutputStream out;

        Session(Thread thread, File file, long startNanos) {
            this.thread = new WeakReference<>(thread);
            this.file = file;
            this.startNanos = startNanos;
        }

        boolean deliveredBy(Thread candidate) {
            return thread.get() == candidate;
        }

        /** Whether its thread may still deliver an event. */
        boolean live() {
            Thread delivering = thread.get();
            return delivering != null && delivering.isAlive();
        }

        void close() {
            if (out != null) {
                try {
                    out.close();
                } catch (IOException ignored) {
                    // every line was flushed as it was written; nothing is lost here
                }
                out = null;
            }
        }
    }

    /**
     * Records into {@code file}, later sessions into numbered files beside it. Nothing is written before
     * the first event.
     *
     * @param file the recording of the first session; an existing file is replaced
     */
    public ScenarioRecorder(File file) {
        this.file = file.getAbsoluteFile();
    }

    /** Adds a recorder to {@code api} when the system property {@value #PROPERTY} names a file. */
    static void attachIfRequested(eWirelessAPI api) {
        String named;
        try {
            named = System.getProperty(PROPERTY);
        } catch (SecurityException e) {
            return;
        }
        if (named != null && !named.isEmpty()) {
            api.addListener(new ScenarioRecorder(new File(named)));
        }
    }

    /**
     * The file the current session is recorded into.
     *
     * @return that file; null before the first event
     */
    public synchronized File currentFile() {
        return current == null ? null : current.file;
    }

    /**
     * Whether events are still recorded.
     *
     * @return false once the recorder was closed or could not write
     */
    public synchronized boolean isRecording() {
        return !stopped;
    }

    /** Closes the file; later events are not recorded. */
    public synchronized void close() {
        stopped = true;
        closeAll();
    }

    // ---- Lines --------------------------------------------------------------------------------------

    /** One line's fields, in the order they are written. */
    private static final class Fields {
        final StringBuilder text = new StringBuilder();
        String note;  // a trailing comment, for a value the format cannot hold as it came

        Fields number(String name, long value) {
            text.append(' ').append(name).append('=').append(value);
            return this;
        }

        Fields flag(String name, boolean value) {
            text.append(' ').append(name).append('=').append(value);
            return this;
        }

        Fields text(String name, String value) {
            String whole = value == null ? "" : value;
            String kept = whole;
            if (whole.length() > MAX_TEXT_UNITS) {
                kept = whole.substring(0, MAX_TEXT_UNITS);
                if (Character.isHighSurrogate(kept.charAt(MAX_TEXT_UNITS - 1))) {
                    kept = kept.substring(0, MAX_TEXT_UNITS - 1);
                }
                note(name + " cut to " + kept.length() + " of its " + whole.length() + " units");
            }
            text.append(' ').append(name).append("=\"");
            if (quote(kept, text)) {
                note(name + ": a lone surrogate written as U+FFFD");
            }
            text.append('"');
            return this;
        }

        Fields address(String name, String value) {
            if (value != null && ADDRESS.matcher(value).matches()) {
                text.append(' ').append(name).append('=').append(value);
            } else {
                note(name + " was " + (value == null ? "null" : "'" + value + "'") + ", not an address");
            }
            return this;
        }

        Fields data(String name, byte[] bytes) {
            if (bytes == null) {
                note(name + " was null");
                return this;
            }
            int used = Math.min(bytes.length, 128);
            while (used > 1 && bytes[used - 1] == 0) {
                used--;  // the format fills the rest with zeros
            }
            text.append(' ').append(name).append("=hex:");
            for (int i = 0; i < Math.max(used, 1); i++) {
                int value = i < bytes.length ? bytes[i] & 0xFF : 0;
                text.append(Character.forDigit(value >> 4, 16)).append(Character.forDigit(value & 0xF, 16));
            }
            return this;
        }

        void note(String what) {
            note = note == null ? what : note + "; " + what;
        }
    }

    /** Appends {@code value} with the format's escapes; true when a lone surrogate had to be replaced. */
    static boolean quote(String value, StringBuilder out) {
        boolean replaced = false;
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c == '"' || c == '\\') {
                out.append('\\').append(c);
            } else if (c == '\n') {
                out.append("\\n");
            } else if (c == '\r') {
                out.append("\\r");
            } else if (c == '\t') {
                out.append("\\t");
            } else if (c < 0x20 || c == 0x7F) {
                out.append(String.format("\\u%04x", (int) c));
            } else if (Character.isHighSurrogate(c) && i + 1 < value.length()
                    && Character.isLowSurrogate(value.charAt(i + 1))) {
                out.append(c).append(value.charAt(++i));  // written as the character it makes, in UTF-8
            } else if (Character.isSurrogate(c)) {
                out.append('\uFFFD');  // UTF-8 cannot carry half a character
                replaced = true;
            } else {
                out.append(c);
            }
        }
        return replaced;
    }

    private static Fields fields() {
        return new Fields();
    }

    private synchronized void record(String event, Fields fields) {
        if (stopped) {
            return;
        }
        long now = System.nanoTime();  // before the file is opened, so that the first event is at 0
        try {
            Session session = sessionOf(Thread.currentThread(), now);
            long ms = (now - session.startNanos) / 1000000L;
            StringBuilder line = new StringBuilder(48 + fields.text.length());
            line.append("at ").append(ms).append(' ').append(event).append(fields.text);
            if (fields.note != null) {
                line.append("  # ").append(fields.note.replace('\n', ' ').replace('\r', ' '));
            }
            line.append('\n');
            session.out.write(line.toString().getBytes(StandardCharsets.UTF_8));  // one write per line
            session.out.flush();
        } catch (IOException | RuntimeException e) {
            fail(e);
        }
    }

    /** The session that {@code thread} delivers events of: the current one, an earlier one, or a new one. */
    private Session sessionOf(Thread thread, long now) throws IOException {
        if (current != null && current.deliveredBy(thread)) {
            return current;
        }
        for (Session old : earlier) {
            if (old.deliveredBy(thread)) {
                return old;  // a late callback of an old session
            }
        }
        return startSession(thread, now);
    }

    private Session startSession(Thread thread, long now) throws IOException {
        if (current != null) {
            earlier.add(current);
        }
        for (Iterator<Session> old = earlier.iterator(); old.hasNext();) {
            Session session = old.next();
            if (!session.live()) {  // its thread ended: no event of it can come any more
                session.close();
                old.remove();
            }
        }
        int number;
        synchronized (sessionsByFile) {
            Integer before = sessionsByFile.get(file);
            number = before == null ? 1 : before + 1;
            sessionsByFile.put(file, number);
        }
        current = new Session(thread, number == 1 ? file : numbered(file, number), now);
        current.out = new FileOutputStream(current.file);
        current.out.write(header(number).getBytes(StandardCharsets.UTF_8));
        current.out.flush();
        return current;
    }

    /** {@code field.scenario} as {@code field-2.scenario}; {@code trip} as {@code trip-2}. */
    static File numbered(File file, int session) {
        String name = file.getName();
        int dot = name.lastIndexOf('.');
        String numbered = dot > 0 ? name.substring(0, dot) + "-" + session + name.substring(dot)
                                  : name + "-" + session;
        return new File(file.getParentFile(), numbered);
    }

    private static String header(int session) {
        Package api = eWirelessAPI.class.getPackage();
        String version = api != null ? api.getImplementationVersion() : null;
        return "# lumapij recording: the events Java heard in one session, each with the values its listener\n"
                + "# method received and its time in milliseconds after the session's first event.\n"
                + "# Recorded " + Instant.now().truncatedTo(ChronoUnit.SECONDS) + " by lumapij "
                + (version != null ? version : "(version unknown)") + " on Java "
                + System.getProperty("java.version") + ", " + System.getProperty("os.name")
                + "; session " + session + " of its process.\n"
                + "# What no callback takes (textlength, param2 of HardwareEvent and the packet events...) was\n"
                + "# never heard and replays as the format's default. See docs/recording.md.\n"
                + "recorded on\n"
                + "answers off\n"
                + "builtin off\n"
                + "start open\n"
                + "\n";
    }

    private void fail(Exception e) {
        stopped = true;
        closeAll();
        try {
            Logger.getLogger(LOGGER).log(Level.WARNING, "lumapij: cannot record into "
                    + (current != null ? current.file : file) + "; recording stops", e);
        } catch (RuntimeException ignored) {
            // a logging setup that fails must not reach the event thread either
        }
    }

    private void closeAll() {
        if (current != null) {
            current.close();
        }
        for (Session session : earlier) {
            session.close();
        }
        earlier.clear();
    }

    // ---- Events ---------------------------------------------------------------------------------------

    @Override
    public void onAdapterInitialized(int param1, String text) {
        record("AdapterInitialized", fields().number("handle", param1).text("text", text));
    }

    @Override
    public void onAdapterResetInProgress(int param1) {
        record("AdapterResetInProgress", fields().number("handle", param1));
    }

    @Override
    public void onBatteryMode(int param1, int param2, int param3) {
        record("BatteryMode", fields().number("handle", param1).number("result", param2).number("mode", param3));
    }

    @Override
    public void onBatteryStrength(int param1, int param2, int param3, int param4) {
        record("BatteryStrength", fields().number("handle", param1).number("result", param2)
                .number("percent", param3).number("minutes", param4));
    }

    @Override
    public void onChangePassword(int param1, int param2) {
        record("ChangePassword", fields().number("param1", param1).number("result", param2));
    }

    @Override
    public void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
        Fields fields = fields().number("handle", param1).number("result", param2);
        if (info == null) {
            fields.note("no connection info");
        } else {
            fields.number("value", info.getValue()).address("address1", info.getFirstAddress())
                    .address("address2", info.getSecondAddress()).flag("loggedon", info.isFlag1())
                    .flag("inrange", info.isFlag2()).flag("transmitter", info.isFlag3())
                    .flag("congested", info.isFlag4()).flag("suspended", info.isFlag5()).text("text", info.getText());
        }
        record("ConnectionInfo", fields);
    }

    @Override
    public void onCloseInterface(int param1, int param2) {
        record("CloseInterface", fields().number("handle", param1).number("result", param2));
    }

    @Override
    public void onDisableTransmitter(int param1, int param2) {
        record("DisableTransmitter", fields().number("handle", param1).number("result", param2));
    }

    @Override
    public void onEnableTransmitter(int param1, int param2) {
        record("EnableTransmitter", fields().number("handle", param1).number("result", param2));
    }

    @Override
    public void onHardwareEvent(int param1, int param3) {
        record("HardwareEvent", fields().number("handle", param1).number("code", param3));
    }

    @Override
    public void onLogon(int param1, int param2, String text) {
        record("Logon", fields().number("param1", param1).number("result", param2).text("text", text));
    }

    @Override
    public void onLogoff(int param1, int param2) {
        record("Logoff", fields().number("param1", param1).number("result", param2));
    }

    @Override
    public void onNetworkCapabilities(int param1, int param2, eNetworkCapabilities capabilities) {
        Fields fields = fields().number("handle", param1).number("result", param2);
        if (capabilities == null) {
            fields.note("no capabilities");
        } else {
            fields.number("maxpacket", capabilities.getValue1()).number("bitrate", capabilities.getValue2())
                    .number("channels", capabilities.getValue3());
        }
        record("NetworkCapabilities", fields);
    }

    @Override
    public void onNetworkMessage(int param1, String text) {
        record("NetworkMessage", fields().number("handle", param1).text("text", text));
    }

    @Override
    public void onNetworkSpecific(int param1, int param2, int param3, String text) {
        record("NetworkSpecific", fields().number("handle", param1).number("result", param2)
                .number("station", param3).text("text", text));
    }

    @Override
    public void onNetworkStatus(int param1, int param2, eNetworkStatus status) {
        Fields fields = fields().number("handle", param1).number("result", param2);
        if (status == null) {
            fields.note("no status");
        } else {
            fields.flag("inrange", status.isFlag1()).flag("loggedon", status.isFlag2())
                    .flag("transmitter", status.isFlag3()).flag("congested", status.isFlag4());
        }
        record("NetworkStatus", fields);
    }

    @Override
    public void onNetworkCongested(int param1) {
        record("NetworkCongested", fields().number("handle", param1));
    }

    @Override
    public void onNetworkInRange(int param1) {
        record("NetworkInRange", fields().number("handle", param1));
    }

    @Override
    public void onNetworkNoLongerCongested(int param1) {
        record("NetworkNoLongerCongested", fields().number("handle", param1));
    }

    @Override
    public void onNetworkOutOfRange(int param1) {
        record("NetworkOutOfRange", fields().number("handle", param1));
    }

    @Override
    public void onOpenInterface(int param1, int param2, int param3, String text) {
        record("OpenInterface", fields().number("handle", param1).number("result", param2)
                .number("position", param3).text("text", text));
    }

    @Override
    public void onPacketReceived(int param1, int param3) {
        record("PacketReceived", fields().number("handle", param1).number("bytes", param3));
    }

    @Override
    public void onPacketTransmitted(int param1, int param3) {
        record("PacketTransmitted", fields().number("handle", param1).number("bytes", param3));
    }

    @Override
    public void onPacketReceiveFailed(int param1, int param2, int param3) {
        record("PacketReceiveFailed", fields().number("handle", param1).number("reason", param2)
                .number("bytes", param3));
    }

    @Override
    public void onPacketTransmitFailed(int param1, int param2, int param3) {
        record("PacketTransmitFailed", fields().number("handle", param1).number("reason", param2)
                .number("bytes", param3));
    }

    @Override
    public void onRedialAttempt(int param1, int param2) {
        record("RedialAttempt", fields().number("handle", param1).number("attempt", param2));
    }

    @Override
    public void onResumeInterface(int param1, int param2) {
        record("ResumeInterface", fields().number("handle", param1).number("result", param2));
    }

    @Override
    public void onSetActiveInterface(int param1, int param2, int param4, int param3) {
        record("SetActiveInterface", fields().number("handle", param1).number("result", param2)
                .number("previous", param3).number("open", param4));
    }

    @Override
    public void onShutdown() {
        record("Shutdown", fields());
    }

    @Override
    public void onSignalQuality(int param1, int param2, int param3, int param4) {
        record("SignalQuality", fields().number("handle", param1).number("result", param2)
                .number("percent", param3).number("errors", param4));
    }

    @Override
    public void onSignalStrength(int param1, int param2, int param3, int param4) {
        record("SignalStrength", fields().number("handle", param1).number("result", param2)
                .number("percent", param3).number("dbm", param4));
    }

    @Override
    public void onSuspendInterface(int param1, int param2) {
        record("SuspendInterface", fields().number("handle", param1).number("result", param2));
    }

    @Override
    public void onRadiusAuthentication(int param1, int param2) {
        record("RadiusAuthentication", fields().number("param1", param1).number("result", param2));
    }

    @Override
    public void onNetworkAdapters(int param1, int param2, eNetworkAdapters adapters) {
        Fields fields = fields().number("param1", param1).number("result", param2);
        if (adapters == null) {
            fields.note("no adapters");
        } else {
            String[] names = adapters.getNames();
            int count = adapters.getCount();
            StringBuilder joined = new StringBuilder();
            for (int i = 0; names != null && i < Math.min(Math.max(count, 0), names.length); i++) {
                String name = names[i] == null ? "" : names[i];
                if (name.indexOf('|') >= 0) {
                    fields.note("adapter name " + (i + 1) + " holds '|', which separates names");
                }
                joined.append(i == 0 ? "" : "|").append(name);
            }
            fields.number("count", count).number("inuse", adapters.getValue()).text("names", joined.toString());
        }
        record("NetworkAdapters", fields);
    }

    @Override
    public void onRFModemStatus(int param1, int param2, byte field27, byte field30, byte field28, byte field32,
            int field24, byte field29, byte field26, byte field31, byte field25, int field38, int field36,
            int field34, byte[] data) {
        record("RFModemStatus", fields().number("handle", param1).number("result", param2)
                .number("field24", field24).number("field25", field25).number("field26", field26)
                .number("field27", field27).number("field28", field28).number("field29", field29)
                .number("field30", field30).number("field31", field31).number("field32", field32)
                .number("field34", field34).number("field36", field36).number("field38", field38)
                .data("data", data));
    }

    @Override
    public void onRFModemStatistics(int param1, int param2, int field26, int field32, int field24, int field40,
            int field42, int field28, int field44, int field30, long field36, byte[] data) {
        record("RFModemStatistics", fields().number("handle", param1).number("result", param2)
                .number("field24", field24).number("field26", field26).number("field28", field28)
                .number("field30", field30).number("field32", field32).number("field36", field36)
                .number("field40", field40).number("field42", field42).number("field44", field44)
                .data("data", data));
    }
}
