package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** Which jar folder each JVM takes lumapij from, and which JVMs cannot load it at all. */
class NativePlatformTest {
    @ParameterizedTest(name = "{0} {1} {2}-bit: {3}")
    @CsvSource({
        // os.name,    os.arch, data model, folder,         loadable, the service only in the host
        "Linux,        amd64,   64, linux-x86_64,  true,  false",
        "Linux,        x86_64,  64, linux-x86_64,  true,  false",
        "Windows 7,    x86,     32, windows-x86,   true,  false",
        "Windows XP,   i386,    32, windows-x86,   true,  false",
        "Windows Vista,i686,    '', windows-x86,   true,  false",
        // 64-bit Windows JVMs take the 64-bit lumapij.dll, which talks to the 32-bit service through its host.
        "Windows 10,   amd64,   64, windows-x86_64,true,  true",
        "Windows 11,   amd64,   '', windows-x86_64,true,  true",
        "Windows Server 2022, x86_64, 64, windows-x86_64, true, true",
        // A 64-bit JVM that names its architecture x86 still runs 64-bit code.
        "Windows 10,   x86,     64, windows-x86_64,true,  true",
        "Windows 11,   aarch64, 64, windows-aarch64,false, false",
        "Mac OS X,     aarch64, 64, macos-aarch64, true,  false",
    })
    void folderAndLoadability(String osName, String osArch, String dataModel, String folder, boolean loadable,
            boolean serviceHostOnly) {
        NativePlatform platform = NativePlatform.of(osName, osArch, dataModel);
        assertEquals(folder, platform.id);
        assertEquals("/com/Korvex/Airvane/API/native/" + folder + "/", platform.resourceFolder());
        assertEquals(osName.startsWith("Windows"), platform.windows);
        assertEquals(serviceHostOnly, platform.serviceHostOnly);
        if (loadable) {
            assertNull(platform.impossible);
        } else {
            assertTrue(platform.impossible.contains("32-bit (x86) and 64-bit (x86_64)")
                    && platform.impossible.contains("os.arch " + osArch), platform.impossible);
            assertTrue(platform.whatToRun.contains("x86 or x86_64 Java runtime"), platform.whatToRun);
        }
    }
}
