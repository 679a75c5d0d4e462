package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;
import java.io.IOException;
import java.nio.file.Path;

import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The test runner itself: a child run of run-junit.sh on one probe case must fail exactly when the JVM
 * reports JNI misuse or a test fails, and pass when the same JNI operations are done right.
 */
class JniCheckHarnessTest {
    private static final long CHILD_TIMEOUT_SECONDS = 240;

    /** Each misuse case passes as a test ("1 passed"), so only the JNI check can fail the run. */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "clean             | true  | java: 1 passed, 0 failed | ",
        "exception-pending | false | java: 1 passed, 0 failed | run-junit:   WARNING in native method: JNI call made with exception pending",
        "local-refs        | false | java: 1 passed, 0 failed | run-junit:   WARNING: JNI local refs:",
        "non-string        | false | java: 0 passed, 0 failed | run-junit:   FATAL ERROR in native method: JNI string operation received a non-string",
        "failing-test      | false | java: 0 passed, 1 failed | run-junit: FAILED: 1 tests failed",
    })
    void theRunnerFailsExactlyOnMisuseOrFailure(String probe, boolean passes, String lastLine, String finding,
            @TempDir Path folder) throws Exception {
        ChildRun run = runProbe(probe, folder);
        // Later OpenJDK 17 updates no longer report a native's local references beyond its capacity;
        // the runner's check for that report can only be shown where the JVM makes it.
        assumeTrue(!probe.equals("local-refs") || run.output().contains("WARNING: JNI local refs:"),
                "this JVM does not report local references beyond capacity under -Xcheck:jni");

        if (passes) {
            assertEquals(0, run.exitStatus(), run.describe());
            assertFalse(run.output().contains("run-junit: FAILED"), run.describe());
        } else {
            assertNotEquals(0, run.exitStatus(), run.describe());
            assertTrue(run.output().contains(finding), "expected \"" + finding + "\"\n" + run.describe());
        }
        assertEquals(lastLine, run.lastLine(), run.describe());
    }

    /** Java 24 and later warn of a library loaded without native access; the runner counts that as a failure. */
    @org.junit.jupiter.api.Test
    void theRunnerFailsOnARestrictedMethodWarning(@TempDir Path folder) throws Exception {
        assumeTrue(Runtime.version().feature() >= 24, "Java " + Runtime.version().feature() + " has no such warning");
        ChildRun run = runProbe("clean", folder, false);
        assertNotEquals(0, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("run-junit: FAILED: the JVM warned of a restricted method"), run.describe());
        assertEquals("java: 1 passed, 0 failed", run.lastLine(), run.describe());
    }

    private static ChildRun runProbe(String probe, Path folder) throws IOException, InterruptedException {
        return runProbe(probe, folder, true);
    }

    private static ChildRun runProbe(String probe, Path folder, boolean inheritNativeAccess)
            throws IOException, InterruptedException {
        File log = folder.resolve("child.log").toFile();
        ProcessBuilder builder = new ProcessBuilder("sh", ChildRun.runnerProperty("lumapij.test.runner"),
                ChildRun.runnerProperty("lumapij.test.bin"), ChildRun.runnerProperty("lumapij.test.classpath"),
                "--select-class", JniMisuseProbeTest.class.getName());
        builder.environment().put("LUMAPIJ_JNI_PROBE", probe);
        // The fatal case aborts the VM: keep its error report in the scratch folder and dump no core. Native
        // access as this run has it (Java 24 and later warn without it, which the runner counts as a failure).
        String inherited = inheritNativeAccess ? System.getenv().getOrDefault("LUMAPIJ_JVM_OPTS", "") : "";
        String nativeAccess = java.util.Arrays.stream(inherited.split(" "))
                .filter(option -> option.startsWith("--enable-native-access")).map(option -> option + " ")
                .collect(java.util.stream.Collectors.joining());
        builder.environment().put("LUMAPIJ_JVM_OPTS",
                nativeAccess + "-XX:-CreateCoredumpOnCrash -XX:ErrorFile=" + folder.resolve("hs_err_%p.log"));
        builder.directory(folder.toFile());
        return ChildRun.run("child run of " + probe, builder, log, CHILD_TIMEOUT_SECONDS);
    }
}
