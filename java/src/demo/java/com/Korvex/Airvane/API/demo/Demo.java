package com.Korvex.Airvane.API.demo;

import com.Korvex.Airvane.API.ScenarioRecorder;
import com.Korvex.Airvane.API.eServiceHost;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.simulation.ScenarioException;
import com.Korvex.Airvane.API.simulation.Simulation;

import java.io.IOException;
import java.io.PrintStream;
import java.io.UnsupportedEncodingException;
import java.nio.charset.Charset;

/**
 * A console monitor of the wireless service: opens the API (on the simulated service unless told
 * otherwise), lists adapters, connections and interfaces, logs on, opens an interface and shows live what
 * the events say. On a terminal the screen is redrawn in place; otherwise each event is one line.
 *
 * <p>Exit status: 0 when the session opened and closed, 1 when the service refused it (or the logon or
 * the interface), 2 when the native library cannot be loaded, 3 for a bad command line or scenario.
 */
public final class Demo {
    private Demo() {
    }

    public static void main(String[] args) throws InterruptedException {
        Options options;
        try {
            options = Options.parse(args);
        } catch (Options.UsageException e) {
            if (e.getMessage().isEmpty()) {  // --help: what was asked for, on stdout
                System.out.println(Options.USAGE);
                System.exit(0);
                return;
            }
            System.err.println("demo: " + e.getMessage());
            System.err.println(Options.USAGE);
            System.exit(3);
            return;
        }

        if (options.record != null) {
            String why = RecordTarget.whyNotWritable(options.record);
            if (why != null) {  // before anything opens: a recording that cannot be written is no recording
                System.err.println("demo: cannot record into " + options.record + ": " + why);
                System.exit(3);
                return;
            }
        }

        if (options.serviceHost) {
            // Read once, when eWirelessAPI loads lumapij, which nothing has touched yet.
            System.setProperty("lumapij.serviceHost", "process");
        }
        PrintStream out = terminalStream();
        out.println("lumapij library: " + eWirelessAPI.libraryLocation());
        if (!eWirelessAPI.isLibraryLoaded()) {
            System.err.println("lumapij not loaded: " + eWirelessAPI.libraryError().getMessage());
            System.exit(2);
        }
        String title = chooseService(options, System.err);
        if (title == null) {
            System.exit(3);
        }
        if (eServiceHost.isUsed()) {
            out.println("service host: " + eServiceHost.program());
            title += ", in the service host";
        }

        boolean terminal = System.console() != null && !options.plain;
        Output output = terminal ? new Output.Ansi(out) : new Output.Plain(out);
        MonitorState state = new MonitorState();
        state.onEvent(output::event);
        eWirelessAPI api = new eWirelessAPI();
        if (options.record != null) {
            api.addListener(new ScenarioRecorder(options.record.toFile()));  // replays with --scenario
        }
        api.addListener(new MonitorListener(state));
        MonitorSession session = new MonitorSession(api, state, output,
                new Frame("lumapij monitor: " + title, new Sparkline(stdoutCharset())), options);

        Thread hook = new Thread(session::stopAndWait, "lumapij demo: closing");
        Runtime.getRuntime().addShutdownHook(hook);
        int status = session.run();
        if (session.stopRequested()) {
            return;  // Ctrl-C: the virtual machine is ending already, with its own status
        }
        System.exit(status);
    }

    /**
     * Switches the simulation on as the options say; a line for the title, or null after an error, which
     * goes to {@code errors}.
     */
    private static String chooseService(Options options, PrintStream errors) {
        if (!options.simulation) {
            return "service library";
        }
        try {
            if (options.scenario != null) {
                Simulation.useScenario(options.scenario, options.seed);
                return "simulated service, scenario " + options.scenario.getFileName() + ", seed "
                        + Long.toUnsignedString(options.seed);
            }
            Simulation.useBuiltIn(options.seed);
            return "simulated service, seed " + Long.toUnsignedString(options.seed);
        } catch (ScenarioException e) {
            errors.println("scenario not accepted: " + e.getMessage());
            return null;
        } catch (IOException e) {
            // Simulation says what is wrong with the file in a sentence; other failures name their kind.
            errors.println("demo: " + (e instanceof java.io.FileNotFoundException ? e.getMessage()
                    : "cannot read the scenario " + options.scenario + ": " + e));
            return null;
        } catch (UnsatisfiedLinkError e) {
            errors.println("no simulation (" + e.getMessage() + "); on the service library as it is");
            return "service library";
        }
    }

    /** System.out in the terminal's own encoding when it has one, so that the sparkline's blocks show. */
    private static PrintStream terminalStream() {
        String encoding = System.getProperty("sun.stdout.encoding");
        if (encoding == null || System.console() == null) {
            return System.out;
        }
        try {
            return new PrintStream(System.out, true, encoding);
        } catch (UnsupportedEncodingException e) {
            return System.out;
        }
    }

    private static Charset stdoutCharset() {
        String encoding = System.getProperty("sun.stdout.encoding");
        if (encoding == null) {
            encoding = System.getProperty("file.encoding", "US-ASCII");
        }
        try {
            return Charset.forName(encoding);
        } catch (IllegalArgumentException e) {
            return Charset.forName("US-ASCII");
        }
    }
}
