package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Which JVMs run the service in the host process: a 64-bit Windows JVM always, any other when
 * -Dlumapij.serviceHost=process asks for it; any other value of the property is refused (null).
 */
class ServiceHostModeTest {
    @ParameterizedTest(name = "{0} {1} {2}-bit, lumapij.serviceHost={3}: {4}")
    @CsvSource(nullValues = "none", value = {
        // os.name,  os.arch, data model, property, through the host (none: refused)
        "Linux,      amd64,   64, none,    false",
        "Linux,      amd64,   64, '',      false",
        "Linux,      amd64,   64, process, true",
        "Windows 10, x86,     32, none,    false",
        "Windows 10, x86,     32, process, true",
        "Windows 10, amd64,   64, none,    true",
        "Windows 10, amd64,   64, process, true",
        "Windows 11, amd64,   '', none,    true",
        "Windows 10, x86,     64, none,    true",
        "Linux,      amd64,   64, yes,     none",
        "Windows 10, amd64,   64, PROCESS, none",
    })
    void theModeFollowsThePlatformAndTheProperty(String osName, String osArch, String dataModel, String property,
            Boolean expected) {
        assertEquals(expected, ServiceHost.wanted(NativePlatform.of(osName, osArch, dataModel), property));
    }

    /** lumapij.serviceHost.timeout: whole seconds from 0 (no deadline) to a day, unset 20; else refused (-1). */
    @ParameterizedTest(name = "lumapij.serviceHost.timeout={0}: {1}")
    @CsvSource(nullValues = "none", value = {
        "none,     20",
        "0,        0",
        "2,        2",
        "' 30 ',   30",
        "86400,    86400",
        "86401,    -1",
        "9999999,  -1",
        "'',       -1",
        "-1,       -1",
        "1.5,      -1",
        "2s,       -1",
        "+5,       -1",
        "ten,      -1",
    })
    void theDeadlineIsWholeSecondsWithinADay(String value, int seconds) {
        assertEquals(seconds, ServiceHost.timeoutSeconds(value));
    }
}
