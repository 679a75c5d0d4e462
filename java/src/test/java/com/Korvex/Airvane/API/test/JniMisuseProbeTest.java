package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.fail;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.condition.EnabledIfEnvironmentVariable;

/**
 * Runs only in the child test runs that {@link JniCheckHarnessTest} starts: the case named by
 * LUMAPIJ_JNI_PROBE. Every misuse case passes as a test; only -Xcheck:jni can tell that something is wrong.
 */
@EnabledIfEnvironmentVariable(named = "LUMAPIJ_JNI_PROBE", matches = ".+")
class JniMisuseProbeTest {
    @Test
    void probe() {
        String probe = System.getenv("LUMAPIJ_JNI_PROBE");
        switch (probe) {
            case "clean":
                assertEquals(64, JniProbe.useCorrectly(64, "text"));
                break;
            case "exception-pending":
                JniProbe.callWithExceptionPending();
                break;
            case "local-refs":
                JniProbe.exceedLocalCapacity(64);
                break;
            case "non-string":
                JniProbe.passNonString(new Object());
                break;
            case "failing-test":
                fail("fails on purpose");
                break;
            default:
                fail("unknown probe " + probe);
        }
    }
}
