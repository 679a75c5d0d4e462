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
}
