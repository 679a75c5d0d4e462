package com.Korvex.Airvane.API.servicehost;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.PosixFilePermissions;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;

import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A program in a JVM of its own with nothing but the release jars (and the probe's classes) on its class
 * path, no library path of the build: with -Dlumapij.serviceHost=process it hears the simulation's events
 * with a lumapihost process beside it, and once that process is killed, gets -9 without a hang and a log
 * record of the end with the exit code; without the property it runs as before, with no host.
 */
class ServiceHostEndToEndTest {
    private static final long TIMEOUT_SECONDS = 120;
    private static final Pattern HOST = Pattern.compile("(?m)^host (\\d+)$");

    @BeforeAll
    static void jarsAreBuilt() {
        TestLibraries.requireSimulation();
        // The test starts both modes itself; the run through the service host has nothing to add.
        TestLibraries.assumeInProcess("the children choose their own mode");
    }

    private static ChildRun probe(Path folder, String name, List<String> options, String... arguments) throws Exception {
        List<String> jars = new ArrayList<>();
        for (String entry : ChildRun.runnerProperty("lumapij.test.classpath").split(File.pathSeparator)) {
            String file = new File(entry).getName();
            if (file.equals("lumapij.jar") || file.equals("lumapij-simulation.jar") || file.equals("test-classes")) {
                jars.add(entry);
            }
        }
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-Dlumapij.cache.dir=" + folder.resolve("cache-" + name));
        command.addAll(options);
        command.addAll(List.of("-cp", String.join(File.pathSeparator, jars), ServiceHostProbe.class.getName()));
        command.addAll(List.of(arguments));
        ProcessBuilder builder = new ProcessBuilder(command).directory(folder.toFile());
        builder.environment().remove("LD_LIBRARY_PATH");
        ChildRun run = ChildRun.run("the probe (" + name + ")", builder, folder.resolve(name + ".log").toFile(),
                TIMEOUT_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        assertEquals(0, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("\nopened 0\n") || run.output().startsWith("opened 0\n"), run.describe());
        assertTrue(run.output().contains("\nheard 20\n"), "the simulation's events arrive\n" + run.describe());
        return run;
    }

    private static long hostPid(ChildRun run) {
        Matcher m = HOST.matcher(run.output());
        if (!m.find()) {
            fail("no lumapihost process beside the program\n" + run.describe());
        }
        return Long.parseLong(m.group(1));
    }

    @Test
    void throughTheHostEventsArriveAndAKilledHostGivesMinus9AndOneLogRecord(@TempDir Path folder) throws Exception {
        ChildRun run = probe(folder, "host", List.of("-Dlumapij.serviceHost=process"), "kill");
        long first = hostPid(run);
        // The jar's copy: the host program lies in service-host/ of lumapij's folder in the cache.
        Matcher program = Pattern.compile("(?m)^host program (.*)$").matcher(run.output());
        assertTrue(program.find(), run.describe());
        Path cache = folder.resolve("cache-host").toRealPath();
        assertTrue(program.group(1).startsWith(cache.toString() + "/")
                && program.group(1).endsWith("/service-host/lumapihost"), run.describe());
        assertTrue(run.output().contains("\nstatus -9 after the kill\n"), run.describe());
        // Killed by SIGKILL: the proxy reports 128 + 9.
        Matcher logged = Pattern.compile("(?m)^logged (\\d+): (.*)$").matcher(run.output());
        assertTrue(logged.find(), run.describe());
        assertEquals("1", logged.group(1), "the end is logged once\n" + run.describe());
        assertTrue(logged.group(2).contains("exit code 137"), run.describe());
        // eCloseApi itself cannot reach the ended host; it lets it go all the same.
        assertTrue(run.output().contains("\nclosed after the end -9\n"), run.describe());
        Matcher reopened = Pattern.compile("(?m)^reopened 0 host (\\d+)$").matcher(run.output());
        assertTrue(reopened.find(), "eOpenApi after eCloseApi starts a new host\n" + run.describe());
        assertNotEquals(first, Long.parseLong(reopened.group(1)), run.describe());
        assertTrue(run.output().contains("\nclosed 0\n"), run.describe());
    }

    /** The simulation that the program switched on holds for every host the process starts. */
    @Test
    void theChosenSimulationHoldsForTheHostStartedAfterAnEnd(@TempDir Path folder) throws Exception {
        ChildRun run = probe(folder, "host", List.of("-Dlumapij.serviceHost=process"), "kill");
        assertTrue(run.output().contains("\nheard after the restart 20\n"), run.describe());
    }

    /**
     * The service host's files in the cache are placed and checked as lumapij's own are: a set half placed
     * (a JVM killed between two files), a replaced host program, one that others could write, a library
     * that lost its right to run, and a release that changed only these files are each repaired at the
     * next load, and the program runs as before.
     */
    @Test
    void theCachedServiceHostFilesAreCheckedAndRepairedAtEachLoad(@TempDir Path folder) throws Exception {
        probe(folder, "first", List.of("-Dlumapij.serviceHost=process"));
        Path cache = folder.resolve("cache-first");
        Path hostFolder;
        try (Stream<Path> found = Files.walk(cache)) {
            hostFolder = found.filter(p -> p.getFileName().toString().equals("service-host")).findFirst().orElseThrow();
        }
        Map<String, byte[]> placed = new TreeMap<>();
        for (String name : List.of("liblumapi.so", "liblumapijhost.so", "lumapihost")) {
            placed.put(name, Files.readAllBytes(hostFolder.resolve(name)));
        }
        // Each damage, then one run that must repair all of them.
        Files.delete(hostFolder.resolve("liblumapijhost.so"));
        Files.writeString(hostFolder.resolve("lumapihost"), "#!/bin/sh\nexit 0\n");
        Files.setPosixFilePermissions(hostFolder.resolve("liblumapi.so"),
                PosixFilePermissions.fromString("rw-rw-rw-"));
        Path cachedFirst = folder.resolve("cache-first");
        Files.move(cachedFirst, folder.resolve("cache-second"));
        ChildRun run = probe(folder, "second", List.of("-Dlumapij.serviceHost=process"));
        assertTrue(run.output().contains("\nhost "), run.describe());
        Path repaired = folder.resolve("cache-second").resolve(cache.relativize(hostFolder));
        for (Map.Entry<String, byte[]> file : placed.entrySet()) {
            Path path = repaired.resolve(file.getKey());
            assertTrue(Arrays.equals(file.getValue(), Files.readAllBytes(path)), path.toString());
            assertTrue(Files.isExecutable(path), path + " may run");
            String mode = PosixFilePermissions.toString(
                    Files.getPosixFilePermissions(path));
            assertEquals('-', mode.charAt(4), path + " " + mode + ": only its owner may write it");
            assertEquals('-', mode.charAt(7), path + " " + mode + ": only its owner may write it");
        }
    }

    @Test
    void withoutThePropertyTheServiceRunsInTheProgramsOwnProcess(@TempDir Path folder) throws Exception {
        ChildRun run = probe(folder, "in-process", List.of(), "kill");
        assertTrue(run.output().contains("\nno host\n"), run.describe());
        assertFalse(run.output().contains("after the kill"), run.describe());
        assertTrue(run.output().contains("\nclosed 0\n"), run.describe());
    }

    @Test
    void aValueOtherThanProcessIsRefusedWithWhatItMayBe(@TempDir Path folder) throws Exception {
        List<String> command = List.of(new File(System.getProperty("java.home"), "bin/java").getPath(), "-Xcheck:jni",
                "-Dlumapij.cache.dir=" + folder.resolve("cache"), "-Dlumapij.serviceHost=yes",
                "-Djava.library.path=" + TestLibraries.binFolder(),
                "-cp", ChildRun.runnerProperty("lumapij.test.classpath"), ServiceHostProbe.class.getName());
        ChildRun run = ChildRun.run("the probe (yes)", new ProcessBuilder(command), folder.resolve("yes.log").toFile(),
                TIMEOUT_SECONDS);
        assertNotEquals(0, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("lumapij.serviceHost is \"yes\"; its only value is \"process\""), run.describe());
    }

    @Test
    void aDeadlineThatIsNoWholeNumberOfSecondsFailsTheLoadSayingWhatItMayBe(@TempDir Path folder) throws Exception {
        List<String> command = List.of(new File(System.getProperty("java.home"), "bin/java").getPath(), "-Xcheck:jni",
                "-Dlumapij.cache.dir=" + folder.resolve("cache"), "-Dlumapij.serviceHost=process",
                "-Dlumapij.serviceHost.timeout=1.5", "-Djava.library.path=" + TestLibraries.binFolder(),
                "-cp", ChildRun.runnerProperty("lumapij.test.classpath"), ServiceHostProbe.class.getName());
        ChildRun run = ChildRun.run("the probe (1.5 s)", new ProcessBuilder(command),
                folder.resolve("timeout.log").toFile(), TIMEOUT_SECONDS);
        assertNotEquals(0, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("lumapij.serviceHost.timeout is \"1.5\"; it may be a whole number of"
                + " seconds from 0 (no deadline) to 86400, and unset it is 20"), run.describe());
    }
}
