package com.Korvex.Airvane.API.servicehost;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eServiceHost;
import com.Korvex.Airvane.API.eStatus;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;

import org.junit.jupiter.api.Test;

/**
 * What eServiceHost tells in this suite's own JVM: in-process, that there is no host at all; through the
 * host, the running host's process, program and start time, and a round trip.
 */
class ServiceHostStateTest {
    @Test
    void itTellsWhereTheServiceRunsAndWhatTheHostIsDoing() {
        TestLibraries.requireBridge();
        try (eWirelessAPI api = new eWirelessAPI()) {
            assertEquals(eStatus.SUCCESS, api.eOpenApi());
            if (!TestLibraries.serviceHost()) {
                assertEquals(false, eServiceHost.isUsed());
                assertEquals(eServiceHost.State.IN_PROCESS, eServiceHost.state());
                assertEquals(0, eServiceHost.processId());
                assertNull(eServiceHost.program());
                assertEquals(0, eServiceHost.startTime());
                assertEquals(-1, eServiceHost.roundTripMicros());
                assertEquals(Integer.MIN_VALUE, eServiceHost.lastExitCode());
                assertNull(eServiceHost.lastEndReason());
                return;
            }
            assertTrue(eServiceHost.isUsed());
            assertEquals(eServiceHost.State.RUNNING, eServiceHost.state());
            long pid = eServiceHost.processId();
            ProcessHandle host = ProcessHandle.of(pid).orElseThrow(() -> new AssertionError("no process " + pid));
            assertEquals(ProcessHandle.current().pid(), host.parent().map(ProcessHandle::pid).orElse(-1L),
                    "the host is this JVM's child");
            assertEquals(new File(TestLibraries.binFolder(), "service-host/lumapihost").getPath(), eServiceHost.program());
            assertEquals(host.info().command().orElse(""), eServiceHost.program());
            long started = eServiceHost.startTime();
            assertTrue(started > 0 && started <= System.currentTimeMillis(), "start time " + started);
            assertTrue(eServiceHost.roundTripMicros() >= 0);
        }
    }
}
