package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;

import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;
import org.junit.jupiter.api.io.TempDir;

/** The demo monitor, run as a person would run it without a terminal (a pipe): plain lines, then it ends. */
class DemoMonitorTest {
    private static final long TIMEOUT_SECONDS = 120;

    private static File demoJar() {
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            File file = new File(entry);
            if (file.getName().equals("lumapij.jar")) {
                return new File(file.getParentFile(), "lumapij-demo.jar");
            }
        }
        return fail("lumapij.jar is not on the class path");
    }

    private static Path exampleScenario() {
        File runner = new File(System.getProperty("lumapij.test.runner", "java/run-junit.sh")).getAbsoluteFile();
        return runner.getParentFile().getParentFile().toPath().resolve("docs/examples/delivery-round.scenario");
    }

    private static List<String> demoCommand(String... arguments) {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + TestLibraries.binFolder());
        // The build's own libraries, not the copies of the jars beside the demo.
        command.add("-Dlumapij.library=" + TestLibraries.file("lumapij"));
        command.add("-Dlumapij.simulation.library=" + TestLibraries.file("lumapisim"));
        command.addAll(Arrays.asList("-jar", demoJar().getPath()));
        command.addAll(Arrays.asList(arguments));
        return command;
    }

    private static ChildRun runDemo(Path folder, String... arguments) throws Exception {
        File log = folder.resolve("demo.log").toFile();
        ChildRun run = ChildRun.run("the demo", new ProcessBuilder(demoCommand(arguments)).directory(folder.toFile()),
                log, TIMEOUT_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        return run;
    }

    /** What the demo printed to stdout and to stderr, each on its own. */
    private record Streams(int exitStatus, String out, String err) {
        String describe() {
            return "exit " + exitStatus + "\nstdout:\n" + out + "stderr:\n" + err;
        }
    }

    private static Streams runDemoApart(Path folder, String... arguments) throws Exception {
        File errors = folder.resolve("demo.err").toFile();
        ChildRun run = ChildRun.runApart("the demo", new ProcessBuilder(demoCommand(arguments)).directory(folder.toFile()),
                folder.resolve("demo.out").toFile(), errors, TIMEOUT_SECONDS);
        Streams streams = new Streams(run.exitStatus(), run.output(),
                new String(Files.readAllBytes(errors.toPath()), StandardCharsets.UTF_8));
        assertFalse(ChildRun.JNI_MISUSE.matcher(streams.err() + streams.out()).find(), streams.describe());
        return streams;
    }

    @BeforeEach
    void needsTheDemoAndTheSimulation() {
        TestLibraries.assumeBuilt("lumapij");
        TestLibraries.assumeBuilt("lumapisim");
        assertTrue(demoJar().isFile(), demoJar() + " is built with lumapij.jar");
    }

    @Test
    void forTwoSecondsItShowsTheEventsAndClosesTheSession(@TempDir Path folder) throws Exception {
        ChildRun run = runDemo(folder, "--seconds", "2");
        assertEquals(0, run.exitStatus(), run.describe());
        String out = run.output();
        assertTrue(out.contains("eOpenApi: status 0 (session opened)\n"), run.describe());
        assertTrue(out.contains("connections and interfaces: FieldNet: Radio1, Radio2; MetroNet: Radio1\n"), run.describe());
        assertTrue(Pattern.compile("(?m)^ +[0-9.]+s  NetworkAdapters +2 adapters: RM-500").matcher(out).find(), run.describe());
        assertTrue(Pattern.compile("(?m)^ +[0-9.]+s  Logon +logged on as demo$").matcher(out).find(), run.describe());
        assertTrue(Pattern.compile("(?m)^ +[0-9.]+s  SignalStrength +[0-9]+ % \\(-[0-9]+ dBm\\)$").matcher(out).find(),
                run.describe());
        assertTrue(Pattern.compile("(?m)^status .*\\| Signal [0-9]+ % ").matcher(out).find(), run.describe());
        assertTrue(out.endsWith("eCloseApi: status 0 (session closed)\n"), run.describe());
        assertFalse(out.contains("\u001b["), "no terminal, no cursor movements");
    }

    /**
     * The same monitor, the simulation in a lumapihost beside it: asked for by the jar's own option, or by
     * the property that scripts/demo.sh --service-host passes.
     */
    @ParameterizedTest
    @ValueSource(strings = {"--service-host", "-Dlumapij.serviceHost=process"})
    void throughTheServiceHostItShowsTheEventsWithAHostProcessBesideIt(String how, @TempDir Path folder)
            throws Exception {
        List<String> command = demoCommand("--seconds", "2");
        if (how.startsWith("-D")) {
            command.add(1, how);
        } else {
            command.add(how);
        }
        File log = folder.resolve("demo.log").toFile();
        Process demo = new ProcessBuilder(command).directory(folder.toFile()).redirectErrorStream(true)
                .redirectOutput(log).start();
        boolean hostSeen = false;
        long deadline = System.nanoTime() + java.util.concurrent.TimeUnit.SECONDS.toNanos(TIMEOUT_SECONDS);
        while (demo.isAlive() && System.nanoTime() < deadline) {
            hostSeen |= demo.descendants().anyMatch(
                    p -> p.info().command().map(c -> c.endsWith("/lumapihost")).orElse(false));
            Thread.sleep(hostSeen ? 100 : 20);
        }
        if (!demo.waitFor(1, java.util.concurrent.TimeUnit.SECONDS)) {
            demo.destroyForcibly();
            fail("the demo did not end within " + TIMEOUT_SECONDS + " s");
        }
        ChildRun run = new ChildRun("the demo", demo.exitValue(), Files.readString(log.toPath(), StandardCharsets.UTF_8));
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        assertEquals(0, run.exitStatus(), run.describe());
        assertTrue(hostSeen, "a lumapihost process ran beside the demo\n" + run.describe());
        String out = run.output();
        assertTrue(out.contains("eOpenApi: status 0 (session opened)\n"), run.describe());
        assertTrue(Pattern.compile("(?m)^service host: /.*/lumapihost$").matcher(out).find(),
                "the demo says where the service runs\n" + run.describe());
        assertTrue(Pattern.compile("(?m)^ +[0-9.]+s  Logon +logged on as demo$").matcher(out).find(), run.describe());
        assertTrue(Pattern.compile("(?m)^ +[0-9.]+s  SignalStrength +[0-9]+ % \\(-[0-9]+ dBm\\)$").matcher(out).find(),
                run.describe());
        assertTrue(out.endsWith("eCloseApi: status 0 (session closed)\n"), run.describe());
    }

    @Test
    void aScenarioFileIsReplayed(@TempDir Path folder) throws Exception {
        ChildRun run = runDemo(folder, "--seconds", "5", "--scenario", exampleScenario().toString(), "--seed", "7");
        assertEquals(0, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("NetworkMessage           \"Depot: good afternoon\""), run.describe());
        assertTrue(run.output().contains("NetworkOutOfRange        out of range"), run.describe());
        assertTrue(run.output().contains("NetworkMessage           \"End of the afternoon round\""), run.describe());
    }

    @Test
    void aBrokenScenarioOrCommandLineIsReportedAndEndsWith3(@TempDir Path folder) throws Exception {
        Path broken = folder.resolve("broken.scenario");
        Files.write(broken, "tick 100ms\nat 10 SignalStrength percent=4l\n".getBytes(StandardCharsets.UTF_8));
        Streams scenario = runDemoApart(folder, "--scenario", broken.toString());
        assertEquals(3, scenario.exitStatus(), scenario.describe());
        assertTrue(scenario.err().contains("scenario not accepted: broken.scenario:2: percent: '4l' is not a number"),
                scenario.describe());
        assertFalse(scenario.out().contains("scenario"), "the error goes to stderr alone\n" + scenario.describe());

        // A scenario that is not there is named in a sentence, not as a bare exception.
        Path absent = folder.resolve("absent.scenario");
        Streams missing = runDemoApart(folder, "--scenario", absent.toString());
        assertEquals(3, missing.exitStatus(), missing.describe());
        assertTrue(missing.err().contains("demo: the scenario file " + absent.toAbsolutePath() + " does not exist"),
                missing.describe());
        assertFalse(missing.err().contains("Exception"), missing.describe());

        // A recording that cannot be written ends the demo with 3 before a session opens.
        Path readOnly = java.nio.file.Files.createDirectories(folder.resolve("read-only"));
        assertTrue(readOnly.toFile().setWritable(false), "a folder nobody may write into");
        try {
            java.util.List<String[]> records = new java.util.ArrayList<>(java.util.Arrays.asList(new String[][] {
                {folder.resolve("no-such-folder").resolve("field.scenario").toString(), "there is no folder"},
                {folder.toString(), "it is a folder"},
                // A name longer than the file system takes: refused when it is opened, even for root.
                {folder.resolve(new String(new char[300]).replace('\0', 'x')).toString(), "it cannot be written"},
            }));
            if (!java.nio.file.Files.isWritable(readOnly)) {  // root may write anywhere: no such case for it
                records.add(new String[] {readOnly.resolve("field.scenario").toString(), "it cannot be written"});
            }
            for (String[] record : records) {
                Streams run = runDemoApart(folder, "--record", record[0], "--seconds", "0");
                assertEquals(3, run.exitStatus(), run.describe());
                assertTrue(run.err().contains("demo: cannot record into " + record[0] + ": " + record[1]),
                        run.describe());
                assertFalse(run.out().contains("lumapij library"), "before anything is loaded\n" + run.describe());
                assertFalse(run.err().contains("at com."), "no stack trace\n" + run.describe());
            }
        } finally {
            readOnly.toFile().setWritable(true);
        }

        Streams usage = runDemoApart(folder, "--seconds");
        assertEquals(3, usage.exitStatus(), usage.describe());
        assertTrue(usage.err().contains("demo: --seconds needs a value"), usage.describe());
        assertTrue(usage.err().contains("usage: demo"), usage.describe());
        assertEquals("", usage.out(), usage.describe());
    }

    /**
     * The command line's rules, each case in a demo of its own: what is asked for (the help) goes to
     * stdout and ends with 0, what is wrong goes to stderr with the usage and ends with 3, and stdout
     * stays empty then. None of these gets as far as loading the library.
     */
    @Test
    void theHelpGoesToStdoutAndEveryMistakeToStderr(@TempDir Path folder) throws Exception {
        String[][] cases = {
            // arguments, then the message on stderr ("" for the help, which is on stdout)
            {"--help", ""},
            {"-h", ""},
            {"--seconds 2 --help", ""},
            {"100", "demo: 100 follows no option (a run time is --seconds N)"},
            {"--seconds 1 2.5", "demo: 2.5 follows no option (a run time is --seconds N)"},
            {"--seconds -1", "demo: --seconds takes a number from 0 to 86400, not -1"},
            {"--seconds 86401", "demo: --seconds takes a number from 0 to 86400, not 86401"},
            {"--seconds ten", "demo: --seconds takes a number from 0 to 86400, not ten"},
            {"--seed 0x", "demo: --seed takes a number from 0 to 2^64-1, not 0x"},
            {"--seed 18446744073709551616", "demo: --seed takes a number from 0 to 2^64-1, not 18446744073709551616"},
            {"--user", "demo: --user needs a value"},
            {"--colour", "demo: unknown argument --colour"},
            {"--no-simulation --scenario x.scenario", "demo: --scenario needs the simulation; leave out --no-simulation"},
        };
        for (String[] row : cases) {
            Streams run = runDemoApart(folder, row[0].split(" "));
            String what = "demo " + row[0] + ": " + run.describe();
            if (row[1].isEmpty()) {
                assertEquals(0, run.exitStatus(), what);
                assertTrue(run.out().startsWith("usage: demo ["), what);
                assertTrue(run.out().contains("--no-simulation"), what);
                assertTrue(run.out().contains("\n  --service-host "), what);
                assertEquals("", run.err(), what);
            } else {
                assertEquals(3, run.exitStatus(), what);
                assertEquals("", run.out(), what);
                assertTrue(run.err().startsWith(row[1] + "\nusage: demo ["), what);
            }
        }
    }

    /**
     * Without the simulation the development service library answers no request with an event: the
     * demo says so after a second, and --seconds still ends it on time instead of after two waits of
     * ten seconds for answers that never come.
     */
    @Test
    void withoutTheSimulationASilentServiceIsNamedAndTheRunEndsOnTime(@TempDir Path folder) throws Exception {
        Streams run = runDemoApart(folder, "--no-simulation", "--seconds", "3");
        assertEquals(0, run.exitStatus(), run.describe());
        String out = run.out();
        assertTrue(out.contains("eOpenApi: status 0 (session opened)\n"), run.describe());
        int silent = out.indexOf("no event from the service within 1 s of eLogon: no service answers");
        assertTrue(silent >= 0, run.describe());
        assertFalse(out.contains("within 10 s"), "the run ends at 3 s, before any ten-second wait\n" + run.describe());
        assertTrue(out.endsWith("eCloseApi: status 0 (session closed)\n"), run.describe());
        assertTrue(silent < out.indexOf("eCloseApi"), run.describe());
    }

    /** Runs tmux on a server of the test's own, named by {@code socket}; its output, or a failed test. */
    private static String tmux(Path folder, String socket, String... arguments) throws Exception {
        List<String> command = new ArrayList<>(Arrays.asList("tmux", "-L", socket, "-f",
                folder.resolve("tmux.conf").toString()));
        command.addAll(Arrays.asList(arguments));
        ChildRun run = ChildRun.run("tmux " + arguments[0], new ProcessBuilder(command), folder.resolve("tmux.log").toFile(),
                TIMEOUT_SECONDS);
        assertEquals(0, run.exitStatus(), run.describe());
        return run.output();
    }

    /**
     * On a terminal of 60 columns and 20 rows (tmux, which draws what the demo prints as a terminal
     * does) the screen is redrawn in place: the whole run, scrollback included, shows the monitor's
     * title and its last line once each, with every row of the screen between them.
     */
    @Test
    void onASmallTerminalTheScreenIsRedrawnInPlace(@TempDir Path folder) throws Exception {
        Files.write(folder.resolve("tmux.conf"),
                "set -g status off\nset -g remain-on-exit on\nset -g history-limit 5000\n".getBytes(StandardCharsets.UTF_8));
        String socket = "lumapij-demo-" + ProcessHandle.current().pid();
        // The shell prints the demo's exit status on the screen: tmux does not always learn it.
        List<String> command = new ArrayList<>(Arrays.asList("new-session", "-d", "-x", "60", "-y", "20", "-s", "demo",
                "--", "sh", "-c", "\"$@\"; echo \"demo exited with $?\"", "sh"));
        command.addAll(demoCommand("--seconds", "4"));
        tmux(folder, socket, command.toArray(new String[0]));
        try {
            String dead = "";
            long end = System.nanoTime() + TIMEOUT_SECONDS * 1_000_000_000L;
            while (!dead.trim().equals("1") && System.nanoTime() < end) {
                Thread.sleep(200);
                dead = tmux(folder, socket, "display-message", "-p", "-t", "demo", "#{pane_dead}");
            }
            String screen = tmux(folder, socket, "capture-pane", "-p", "-S", "-", "-t", "demo");
            String what = "the demo in a terminal of 60 x 20:\n" + screen;
            assertEquals("1", dead.trim(), "the demo ended\n" + what);
            assertTrue(screen.contains("\ndemo exited with 0\n"), what);
            assertFalse(ChildRun.JNI_MISUSE.matcher(screen).find(), what);

            List<String> rows = Arrays.asList(screen.split("\n", -1));
            List<Integer> titles = new ArrayList<>();
            List<Integer> footers = new ArrayList<>();
            for (int i = 0; i < rows.size(); i++) {
                if (rows.get(i).startsWith("lumapij monitor: ")) {
                    titles.add(i);
                }
                if (rows.get(i).startsWith("Ctrl-C ends the monitor")) {
                    footers.add(i);
                }
            }
            assertEquals(1, titles.size(), "one title: " + titles + "\n" + what);
            assertEquals(1, footers.size(), "one last line: " + footers + "\n" + what);
            List<String> frame = rows.subList(titles.get(0), footers.get(0) + 1);
            assertTrue(frame.size() <= 19, "the frame fits the terminal with a row for the cursor\n" + what);
            String[] heads = {"Adapters", "Networks", "Logon", "Interface", "Signal", "Quality", "Battery", "Network ",
                "Traffic", "Message", "Last events ("};
            for (int i = 0; i < heads.length; i++) {
                assertTrue(frame.get(i + 1).startsWith(heads[i]), "row " + (i + 1) + " is " + heads[i] + "\n" + what);
            }
            assertTrue(Pattern.compile("^ +[0-9.]+s  [A-Za-z]+").matcher(frame.get(frame.size() - 2)).find(),
                    "the newest event above the last line\n" + what);
            assertEquals("eCloseApi: status 0 (session closed)", rows.get(footers.get(0) + 1).trim(), what);
        } finally {
            new ProcessBuilder("tmux", "-L", socket, "kill-server").start().waitFor();
        }
    }
}
