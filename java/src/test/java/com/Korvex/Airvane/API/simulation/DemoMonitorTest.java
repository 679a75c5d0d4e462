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

    private static ChildRun runDemo(Path folder, String... arguments) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + TestLibraries.binFolder());
        command.addAll(Arrays.asList("-jar", demoJar().getPath()));
        command.addAll(Arrays.asList(arguments));
        File log = folder.resolve("demo.log").toFile();
        ChildRun run = ChildRun.run("the demo", new ProcessBuilder(command).directory(folder.toFile()), log,
                TIMEOUT_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        return run;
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
        ChildRun scenario = runDemo(folder, "--scenario", broken.toString());
        assertEquals(3, scenario.exitStatus(), scenario.describe());
        assertTrue(scenario.output().contains("scenario not accepted: broken.scenario:2: percent: '4l' is not a number"),
                scenario.describe());

        ChildRun usage = runDemo(folder, "--seconds");
        assertEquals(3, usage.exitStatus(), usage.describe());
        assertTrue(usage.output().contains("demo: --seconds needs a value"), usage.describe());
        assertTrue(usage.output().contains("usage: demo"), usage.describe());
    }
}
