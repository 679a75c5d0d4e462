package com.Korvex.Airvane.API.loaders;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A redeploy, 200 times in one child JVM under -Xcheck:jni ({@link UnloadRounds}): load the API in a
 * fresh class loader, open, hear an event, close, drop the loader and collect at once, while the event
 * thread still has records to hand back after it let go of the API object. The JVM must unload the API's
 * classes (-Xlog:class+unload shows it) and the library each time (the next round's load proves it), and
 * end normally: no crash of an event thread that was still ending when its library went away. In the
 * service-host suite the child runs through the host as well: each loader loads the proxy's helper
 * lumapijhost too, which must not pin the loader either.
 */
class ClassLoaderUnloadTest {
    private static final int ROUNDS = 200;
    private static final long CHILD_TIMEOUT_SECONDS = 240;
    private static final Pattern UNLOADED =
            Pattern.compile("(?m)unloading class com\\.Korvex\\.Airvane\\.API\\.eWirelessAPI ");
    private static final Pattern SUMMARY = Pattern.compile("(?m)^rounds: (\\d+), loads retried: (\\d+), records: (\\d+)$");

    @Test
    void twoHundredRedeploysUnloadTheApiAndEndNormally(@TempDir Path folder) throws Exception {
        TestLibraries.assumeBuilt("lumapij");
        TestLibraries.assumeBuilt("lumapictl");
        String apiJar = null;
        String testClasses = null;
        for (String entry : ChildRun.runnerProperty("lumapij.test.classpath").split(File.pathSeparator)) {
            if (new File(entry).getName().equals("lumapij.jar")) {
                apiJar = entry;
            } else if (!entry.endsWith(".jar")) {
                testClasses = entry;
            }
        }
        assertTrue(apiJar != null && testClasses != null, "lumapij.jar or the test classes are not on the class path");
        String bin = ChildRun.runnerProperty("lumapij.test.bin");
        List<String> command = new ArrayList<>(List.of(ProcessHandle.current().info().command().orElse("java"),
                "-Xcheck:jni", "-Xlog:class+unload=info:stdout", "-XX:+UseSerialGC", "-Xmx64m",
                "-Djava.library.path=" + bin, "-Dlumapij.library=" + TestLibraries.file("lumapij")));
        boolean host = TestLibraries.serviceHost();
        if (host) {
            command.add("-Dlumapij.serviceHost=process");
        }
        command.addAll(List.of("-cp", testClasses, UnloadRounds.class.getName(), apiJar, Integer.toString(ROUNDS)));
        ProcessBuilder builder = new ProcessBuilder(command);
        builder.directory(folder.toFile());
        if (host) {
            // The control library, loaded by the system loader before any API, binds to the proxy this way;
            // each round's loader then loads the same proxy file again.
            String path = builder.environment().get("LD_LIBRARY_PATH");
            builder.environment().put("LD_LIBRARY_PATH", new File(bin, "service-host") + (path == null ? "" : ":" + path));
        }
        ChildRun run = ChildRun.run("redeploy child", builder, folder.resolve("child.log").toFile(),
                CHILD_TIMEOUT_SECONDS);
        String crashed = run.output().contains("SIGSEGV") ? " (SIGSEGV)" : "";
        assertEquals(0, run.exitStatus(), () -> "the child ended abnormally" + crashed + ", its last lines:"
                + lastLines(run.output(), 40));
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        Matcher summary = SUMMARY.matcher(run.output());
        assertTrue(summary.find(), "no summary line");
        assertEquals(ROUNDS, Integer.parseInt(summary.group(1)));
        assertTrue(run.output().contains("\nservice host: " + (host ? "used" : "not used") + " in every round\n"),
                run.describe());
        long unloaded = UNLOADED.matcher(run.output()).results().count();
        // Every round but the last had its library unloaded before the next could load it, and with it
        // the classes of its loader.
        assertTrue(unloaded >= ROUNDS - 1, "eWirelessAPI unloaded " + unloaded + " times of " + ROUNDS);
    }

    /** The child's last lines without the unload log, where the crash report or the reason stands. */
    private static String lastLines(String output, int count) {
        List<String> lines = output.lines().filter(line -> !line.contains("[class,unload]")).toList();
        return lines.subList(Math.max(0, lines.size() - count), lines.size()).stream()
                .map(line -> "\n  | " + line).collect(Collectors.joining());
    }
}
