package com.Korvex.Airvane.API.servicehost;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Optional;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * How the service host's end reaches a program, each way in a child JVM of its own under -Xcheck:jni
 * ({@link HostEndsProbe}), with the build's libraries and the stand-in service in the host: killed,
 * stopped (SIGSTOP, with a deadline of 2 s), the service library absent, Ctrl-C to the JVM's process
 * group, and the JVM killed while its host is stopped. Run in the service-host suite.
 */
class ServiceHostEndsTest {
    /** Watchdogs only, against hangs: every child is done in seconds. */
    private static final long CHILD_SECONDS = 120;
    private static final long GONE_SECONDS = 20;

    @BeforeAll
    static void throughTheHost() {
        org.junit.jupiter.api.Assumptions.assumeTrue(TestLibraries.serviceHost(), "the service-host suite runs these");
        TestLibraries.assumeBuilt("lumapij");
    }

    private static List<String> command(String mode, String... options) {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + TestLibraries.binFolder());
        command.add("-Dlumapij.library=" + TestLibraries.file("lumapij"));
        command.add("-Dlumapij.serviceHost=process");
        command.addAll(List.of(options));
        command.addAll(List.of("-cp", ChildRun.runnerProperty("lumapij.test.classpath"), HostEndsProbe.class.getName(),
                mode));
        return command;
    }

    private static Map<String, String> run(Path folder, String mode, String... options) throws Exception {
        ChildRun run = ChildRun.run("the probe (" + mode + ")", new ProcessBuilder(command(mode, options))
                .directory(folder.toFile()), folder.resolve(mode + ".log").toFile(), CHILD_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        assertFalse(run.output().contains("\nhang "), run.describe());
        assertEquals(0, run.exitStatus(), run.describe());
        Map<String, String> found = findings(run.output());
        found.put("(describe)", run.describe());
        return found;
    }

    private static Map<String, String> findings(String output) {
        Map<String, String> found = new LinkedHashMap<>();
        for (String line : output.split("\n")) {
            int space = line.indexOf(' ');
            if (space > 0) {
                found.putIfAbsent(line.substring(0, space), line.substring(space + 1));
            }
        }
        return found;
    }

    /** What every end gives: -9 from every native until eCloseApi, one listener call, then a new host. */
    private static void assertEndedAndRecovered(Map<String, String> found, String reasonPart) {
        String why = found.get("(describe)");
        assertEquals("true", found.get("used"), why);
        assertEquals("-9", found.get("request-after"), why);
        // Told once, on a thread of the library, with the exit code and the reason in words.
        assertTrue(found.getOrDefault("heard", "").startsWith("137 on lumapij-service-host: "), why);
        assertTrue(found.get("heard").contains(reasonPart), why);
        assertEquals("1", found.get("ends"), "the end is told once\n" + why);
        assertEquals("onServiceHostEnded thrown by a listener", found.get("handled"), why);
        assertEquals("ENDED", found.get("state-after"), why);
        assertEquals("0", found.get("pid-after"), why);
        assertEquals("137", found.get("last-exit-code"), why);
        assertEquals(found.get("heard").substring(found.get("heard").indexOf(": ") + 2), found.get("last-reason"), why);
        assertEquals("-1", found.get("round-trip-after"), why);
        // Every native of every object, the session's own eOpenApi included, until eCloseApi.
        assertEquals("-9", found.get("own-open-after"), why);
        assertEquals("-9", found.get("other-open-after"), why);
        assertEquals("-9", found.get("logon-after"), why);
        assertEquals("NOT_STARTED", found.get("state-closed"), why);
        assertEquals("0", found.get("reopened"), why);
        assertEquals("RUNNING", found.get("state-reopened"), why);
        assertNotEquals(found.get("pid"), found.get("new-pid"), why);
        assertEquals("0", found.get("closed-again"), why);
    }

    @Test
    void aKilledHostGivesMinus9AtOnceTellsTheListenersOnceAndANewOpenStartsANewHost(@TempDir Path folder)
            throws Exception {
        Map<String, String> found = run(folder, "kill");
        String why = found.get("(describe)");
        assertEquals("NOT_STARTED", found.get("state-before"), why);
        assertEquals("0", found.get("opened"), why);
        assertEquals("RUNNING", found.get("state-open"), why);
        assertEquals(new File(TestLibraries.binFolder(), "service-host/lumapihost").getPath(), found.get("program"), why);
        assertEquals("true", found.get("start-time-set"), why);
        assertEquals("true", found.get("round-trip-measured"), why);
        assertEquals("-9", found.get("closed"), "eCloseApi cannot reach the ended host\n" + why);
        assertEndedAndRecovered(found, "SIGKILL");
    }

    @Test
    void aStoppedHostIsEndedAtTheDeadlineAndNothingHangs(@TempDir Path folder) throws Exception {
        Map<String, String> found = run(folder, "stop", "-Dlumapij.serviceHost.timeout=2");
        String why = found.get("(describe)");
        assertEquals("0", found.get("opened"), why);
        assertEquals("0", found.get("stopped"), why);
        // The probe's watchdog (15 s) is shorter than the default deadline (20 s): -9 here is the 2 s one's.
        assertEquals("-9", found.get("stopped-request"), why);
        String otherOpen = found.get("stopped-other-open");
        assertTrue(otherOpen.equals("-9") || otherOpen.equals("-8"), why);
        assertEquals("by close()", found.get("closed"), why);
        assertEndedAndRecovered(found, "");
    }

    @Test
    void anAbsentServiceLibraryHasAStatusOfItsOwnAndItsReasonIsReachable(@TempDir Path folder) throws Exception {
        Path empty = Files.createDirectories(folder.resolve("no-service"));
        Map<String, String> found = run(folder, "absent", "-Dlumapij.serviceLibrary=" + empty);
        String why = found.get("(describe)");
        // eStatus.SERVICE_LIBRARY_NOT_FOUND
        assertEquals("-10", found.get("opened"), why);
        assertTrue(found.get("last-reason").contains("was not found"), why);
        assertTrue(found.get("last-reason").contains(empty.toString()), "the places tried are named\n" + why);
        assertTrue(found.get("heard").contains("was not found"), why);
        assertEquals("1", found.get("ends"), "one host tried for the open\n" + why);
        assertEquals("1", found.get("ends-after-request"), "a later call tries no other host before eCloseApi\n" + why);
    }

    /**
     * No host program beside the proxy: the end is told all the same, on a thread of the library rather
     * than inside the open that tried to start the host, so that a listener that closes the session does
     * not wait for that open.
     */
    @Test
    void aHostProgramThatCannotStartIsToldOnAThreadOfTheLibrary(@TempDir Path folder) throws Exception {
        Path bin = Files.createDirectories(folder.resolve("bin/service-host")).getParent();
        File built = TestLibraries.binFolder();
        for (String name : List.of("liblumapij.so", "libwin32emu.so", "liblumapi.so", "service-host/liblumapi.so",
                "service-host/liblumapijhost.so")) {
            Files.copy(built.toPath().resolve(name), bin.resolve(name));
        }
        List<String> command = command("missing");
        command.replaceAll(option -> option.startsWith("-Dlumapij.library=")
                ? "-Dlumapij.library=" + bin.resolve("liblumapij.so") : option);
        ChildRun run = ChildRun.run("the probe (missing)", new ProcessBuilder(command).directory(folder.toFile()),
                folder.resolve("missing.log").toFile(), CHILD_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        assertFalse(run.output().contains("\nhang "), run.describe());
        assertEquals(0, run.exitStatus(), run.describe());
        Map<String, String> found = findings(run.output());
        assertEquals("-9", found.get("opened"), run.describe());
        assertTrue(found.getOrDefault("heard", "").startsWith("-1 on lumapij-service-host: "), run.describe());
        assertTrue(found.get("heard").contains(bin.resolve("service-host/lumapihost").toString()), run.describe());
        assertTrue(found.containsKey("listener-close"), run.describe());
        assertEquals("1", found.get("ends"), run.describe());
    }

    /**
     * Ctrl-C in a terminal: SIGINT to the JVM's whole process group. The host, in a group of its own, does
     * not get it, so the JVM's shutdown hook still closes the session with 0.
     */
    @Test
    void ctrlCToTheProcessGroupLetsTheShutdownHookCloseTheSession(@TempDir Path folder) throws Exception {
        List<String> command = command("wait");
        command.add(0, "setsid");  // a process group of its own, as a terminal gives a program
        Path log = folder.resolve("ctrl-c.log");
        Process child = new ProcessBuilder(command).directory(folder.toFile()).redirectErrorStream(true)
                .redirectOutput(log.toFile()).start();
        try {
            long host = awaitReady(child, log);
            signal("-INT", "-" + child.pid());
            if (!child.waitFor(CHILD_SECONDS, TimeUnit.SECONDS)) {
                fail("the child did not end on SIGINT\n" + read(log));
            }
            Map<String, String> found = findings(read(log));
            assertEquals("0", found.get("shutdown-close"), "the shutdown's eCloseApi reached the host\n" + read(log));
            assertFalse(ChildRun.JNI_MISUSE.matcher(read(log)).find(), read(log));
            assertTrue(awaitGone(host), "the host ends with its channel\n" + read(log));
        } finally {
            child.destroyForcibly();
        }
    }

    /** The JVM killed while its host is stopped: the host must not outlive it, stuck as it is. */
    @Test
    void aStoppedHostDoesNotOutliveItsKilledJvm(@TempDir Path folder) throws Exception {
        Path log = folder.resolve("orphan.log");
        Process child = new ProcessBuilder(command("wait")).directory(folder.toFile()).redirectErrorStream(true)
                .redirectOutput(log.toFile()).start();
        long host = 0;
        try {
            host = awaitReady(child, log);
            signal("-STOP", Long.toString(host));
            child.destroyForcibly();
            child.waitFor(CHILD_SECONDS, TimeUnit.SECONDS);
            assertTrue(awaitGone(host), "the stopped host " + host + " is still there after its JVM was killed\n"
                    + read(log));
        } finally {
            child.destroyForcibly();
            if (host != 0 && !gone(host)) {  // leave nothing behind, whatever the outcome
                ProcessHandle.of(host).ifPresent(ProcessHandle::destroyForcibly);
                signal("-CONT", Long.toString(host));
            }
        }
    }

    private static long awaitReady(Process child, Path log) throws Exception {
        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(CHILD_SECONDS);
        while (System.nanoTime() < until) {
            String ready = findings(read(log)).get("ready");
            if (ready != null) {
                long host = Long.parseLong(ready);
                assertNotEquals(0, host, read(log));
                return host;
            }
            if (!child.isAlive()) {
                fail("the child ended before it was ready\n" + read(log));
            }
            Thread.sleep(20);
        }
        fail("the child was not ready in time\n" + read(log));
        return 0;
    }

    private static void signal(String signal, String target) throws Exception {
        Process kill = new ProcessBuilder("kill", signal, "--", target).inheritIO().start();
        assertEquals(0, kill.waitFor(), "kill " + signal + " " + target);
    }

    /** Waits (a watchdog, not a measure) until the process is gone or only a zombie waiting for its reaper. */
    private static boolean awaitGone(long pid) throws InterruptedException {
        long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(GONE_SECONDS);
        while (System.nanoTime() < until) {
            if (gone(pid)) {
                return true;
            }
            Thread.sleep(50);
        }
        return gone(pid);
    }

    private static boolean gone(long pid) {
        Optional<ProcessHandle> handle = ProcessHandle.of(pid);
        if (handle.isEmpty() || !handle.get().isAlive()) {
            return true;
        }
        try {
            String stat = Files.readString(Path.of("/proc/" + pid + "/stat"), StandardCharsets.US_ASCII);
            return stat.substring(stat.lastIndexOf(')') + 2).startsWith("Z");
        } catch (IOException e) {
            return true;
        }
    }

    private static String read(Path log) throws IOException {
        return Files.isRegularFile(log) ? Files.readString(log, StandardCharsets.UTF_8) : "";
    }
}
