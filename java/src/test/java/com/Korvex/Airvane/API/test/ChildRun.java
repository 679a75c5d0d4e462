package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assertions.fail;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.concurrent.TimeUnit;
import java.util.regex.Pattern;
import java.util.stream.Collectors;

/**
 * A process that a test starts (a child JVM, the demo) and what it printed, its output and errors in one
 * log file. A child that does not end in time is killed and fails the test.
 */
public record ChildRun(String what, int exitStatus, String output) {
    /** The lines with which the JVM reports a JNI misuse under -Xcheck:jni. */
    public static final Pattern JNI_MISUSE =
            Pattern.compile("(?m)^(WARNING in native method:|WARNING: JNI local refs:|FATAL ERROR in native method)");
    /** The lines with which Java 24 and later warn of a library loaded without native access (JEP 472). */
    public static final Pattern RESTRICTED_METHOD =
            Pattern.compile("(?m)^WARNING: (A restricted method|Restricted methods will be blocked)");

    /** Starts {@code builder} with its output going to {@code log} and waits for it to end. */
    public static ChildRun run(String what, ProcessBuilder builder, File log, long timeoutSeconds)
            throws IOException, InterruptedException {
        builder.redirectErrorStream(true);
        return start(what, builder, log, timeoutSeconds);
    }

    /**
     * As {@link #run}, with the child's errors kept apart in {@code errors}: {@link #output()} is then only
     * what it printed to its standard output.
     */
    public static ChildRun runApart(String what, ProcessBuilder builder, File log, File errors, long timeoutSeconds)
            throws IOException, InterruptedException {
        builder.redirectErrorStream(false);
        builder.redirectError(errors);
        return start(what, builder, log, timeoutSeconds);
    }

    private static ChildRun start(String what, ProcessBuilder builder, File log, long timeoutSeconds)
            throws IOException, InterruptedException {
        builder.redirectOutput(log);
        Process process = builder.start();
        if (!process.waitFor(timeoutSeconds, TimeUnit.SECONDS)) {
            process.destroyForcibly();
            process.waitFor();
            fail(what + " did not end within " + timeoutSeconds + " s");
        }
        return new ChildRun(what, process.exitValue(), Files.readString(log.toPath(), StandardCharsets.UTF_8));
    }

    /** A system property that run-junit.sh sets for child runs of its own; fails the test without it. */
    public static String runnerProperty(String name) {
        String value = System.getProperty(name);
        if (value == null || value.isEmpty()) {
            fail("system property " + name + " is not set: run the tests through run-junit.sh");
        }
        return value;
    }

    public String lastLine() {
        String[] lines = output.trim().split("\n");
        return lines[lines.length - 1];
    }

    /** The output indented, so that the child's findings cannot be mistaken for this run's own. */
    public String describe() {
        return what + " exited " + exitStatus + ":\n"
                + output.lines().map(line -> "  | " + line).collect(Collectors.joining("\n"));
    }
}
