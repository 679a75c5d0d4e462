package com.Korvex.Airvane.API.demo;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatistics;
import com.Korvex.Airvane.API.eWirelessAPI;

import java.io.File;
import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.function.BooleanSupplier;

/**
 * One run of the monitor: opens the API, lists the names, logs on, opens an interface, asks for its
 * state every second while the events come in, and closes everything again, whether the time is up or
 * the user pressed Ctrl-C.
 */
final class MonitorSession {
    private static final long ANSWER_WAIT_MILLIS = 10_000;
    private static final long SILENCE_MILLIS = 1000;  // a service that is there has said something by then
    private static final long POLL_MILLIS = 1000;
    private static final long DRAW_MILLIS = 200;

    private final eWirelessAPI api;
    private final MonitorState state;
    private final Output output;
    private final Frame frame;
    private final Options options;
    private final CountDownLatch closed = new CountDownLatch(1);
    private volatile boolean stopRequested;
    private volatile boolean open;
    private eInterfaceHandle handle;
    private long endNanos;  // when --seconds is up; only with options.runMillis >= 0

    MonitorSession(eWirelessAPI api, MonitorState state, Output output, Frame frame, Options options) {
        this.api = api;
        this.state = state;
        this.output = output;
        this.frame = frame;
        this.options = options;
    }

    /** Asks the run to end and waits (a little) until it has closed the session: the Ctrl-C path. */
    void stopAndWait() {
        stopRequested = true;
        synchronized (state) {
            state.notifyAll();
        }
        try {
            closed.await(5, TimeUnit.SECONDS);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    boolean stopRequested() {
        return stopRequested;
    }

    /** The whole run; returns the exit status (0 when the session opened and closed as it should). */
    int run() throws InterruptedException {
        endNanos = System.nanoTime() + Math.max(0, options.runMillis) * 1_000_000L;
        try {
            return monitor();
        } finally {
            close();
            closed.countDown();
        }
    }

    private int monitor() throws InterruptedException {
        int status = api.eOpenApi();
        output.line("eOpenApi: " + Statuses.text(status, "session opened"));
        if (status != 0) {
            return 1;
        }
        open = true;
        listNames();

        status = api.eLogon(options.user, options.password, "", "");
        if (status != 0) {
            output.line("eLogon: " + Statuses.text(status, null));
            return 1;
        }
        awaitAnswer("eLogon", () -> state.logonResult != null);
        synchronized (state) {
            if (state.logonResult != null && state.logonResult != 0) {
                output.line("the logon was refused (result " + state.logonResult + ")");
                return 1;
            }
        }
        if (stopRequested || timeUp()) {
            return 0;
        }

        String connection = null;
        String name = null;
        synchronized (state) {
            if (!state.networks.isEmpty()) {
                String first = state.networks.get(0);
                connection = first.substring(0, first.indexOf(':'));
                String names = first.substring(first.indexOf(':') + 1).trim();
                name = names.isEmpty() ? "" : names.split(", ")[0];
            }
        }
        eInterfaceHandle opened = new eInterfaceHandle(0);
        status = api.eOpenInterface(connection == null ? "" : connection, name == null ? "" : name, opened);
        if (status != 0) {
            output.line("eOpenInterface: " + Statuses.text(status, null));
            return 1;
        }
        handle = opened;
        synchronized (state) {
            state.connection = connection;
        }
        if (serviceSpoke()) {  // a silent service was waited for once already
            awaitAnswer("eOpenInterface", () -> state.openResult != null);
        }
        api.eSetActiveInterface(handle);
        api.eGetConnectionInfo();
        api.eGetNetworkCapabilities(handle);

        long nextPoll = System.nanoTime();
        while (!stopRequested && !timeUp()) {
            long now = System.nanoTime();
            if (now - nextPoll >= 0) {
                poll();
                nextPoll = now + POLL_MILLIS * 1_000_000L;
            }
            output.frame(frame.draw(state, output.rows()));
            long sleep = Math.max(1, millisLeft(DRAW_MILLIS));
            synchronized (state) {
                if (!stopRequested) {
                    state.wait(sleep);
                }
            }
        }
        output.frame(frame.draw(state, output.rows()));
        return 0;
    }

    private boolean timeUp() {
        return options.runMillis >= 0 && System.nanoTime() - endNanos >= 0;
    }

    /** {@code millis}, or less when --seconds is up sooner (0 once it is up). */
    private long millisLeft(long millis) {
        if (options.runMillis < 0) {
            return millis;
        }
        return Math.max(0, Math.min(millis, (endNanos - System.nanoTime()) / 1_000_000L));
    }

    private boolean serviceSpoke() {
        return state.eventCount() > 0;
    }

    /**
     * Waits for the answer to {@code request}, at most ten seconds and never past --seconds. A service
     * that has not said a word after a second is most likely not there: the user hears so at once rather
     * than at the end of the wait.
     */
    private void awaitAnswer(String request, BooleanSupplier answered) throws InterruptedException {
        BooleanSupplier done = () -> answered.getAsBoolean() || stopRequested;
        long silence = millisLeft(SILENCE_MILLIS);
        if (state.await(done, silence) || silence < SILENCE_MILLIS) {
            return;  // answered, stopped, or --seconds is up
        }
        if (!serviceSpoke()) {
            output.line("no event from the service within " + SILENCE_MILLIS / 1000 + " s of " + request
                    + ": no service answers (is it running?)");
        }
        long rest = millisLeft(ANSWER_WAIT_MILLIS - SILENCE_MILLIS);
        if (!state.await(done, rest) && rest == ANSWER_WAIT_MILLIS - SILENCE_MILLIS) {
            output.line("no answer to " + request + " within " + ANSWER_WAIT_MILLIS / 1000 + " s; going on");
        }
    }

    /** The requests whose answers keep the screen up to date. */
    private void poll() {
        api.eGetSignalStrength(handle);
        api.eGetSignalQuality(handle);
        api.eGetBatteryStrength(handle);
        api.eGetNetworkStatus(handle);
        eStatistics statistics = new eStatistics();
        if (api.eGetStatistics(handle, statistics) == 0) {
            synchronized (state) {
                // The service's own counters are the truth; the events only add to them in between.
                state.packetsSent = Math.max(state.packetsSent, statistics.getPkts_sent());
                state.packetsReceived = Math.max(state.packetsReceived, statistics.getPkts_received());
            }
        }
    }

    /** The connections and their interfaces, through the names files. */
    private void listNames() {
        File file = null;
        try {
            file = File.createTempFile("lumapij-names", ".txt");
            int status = api.neGetConnectionNames(file.getPath());
            if (status != 0) {
                output.line("neGetConnectionNames: " + Statuses.text(status, null));
                return;
            }
            List<String> networks = new ArrayList<>();
            for (String connection : readNames(file)) {
                status = api.neGetInterfaceNames(connection, file.getPath());
                networks.add(connection + ": " + (status == 0 ? String.join(", ", readNames(file)) : "(" + Statuses.text(status, null) + ")"));
            }
            synchronized (state) {
                state.networks = networks;
            }
            output.line("connections and interfaces: " + String.join("; ", networks));
        } catch (IOException e) {
            output.line("cannot list the names: " + e.getMessage());
        } finally {
            if (file != null && !file.delete()) {
                file.deleteOnExit();
            }
        }
    }

    private static List<String> readNames(File file) throws IOException {
        List<String> names = new ArrayList<>();
        for (String line : Files.readAllLines(file.toPath(), Charset.defaultCharset())) {
            if (!line.trim().isEmpty()) {
                names.add(line.trim());
            }
        }
        return names;
    }

    private synchronized void close() {
        if (!open) {
            return;
        }
        open = false;
        if (handle != null) {
            api.eCloseInterface(handle);
            api.eLogoff();
        }
        int status = api.eCloseApi();
        // A callback that passed the bridge's guard before the close may still be running: its line must
        // not land after the one that says the session is closed. Waits for a callback inside the state.
        state.onEvent(line -> { });
        output.line("eCloseApi: " + Statuses.text(status, "session closed"));
        output.finish();
    }
}
