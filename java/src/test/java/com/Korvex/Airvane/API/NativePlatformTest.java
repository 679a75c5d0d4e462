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
        // os.name,    os.arch, data model, folder,         loadable
        "Linux,        amd64,   64, linux-x86_64,  true",
        "Linux,        x86_64,  64, linux-x86_64,  true",
        "Windows 7,    x86,     32, windows-x86,   true",
        "Windows XP,   i386,    32, windows-x86,   true",
        "Windows Vista,i686,    '', windows-x86,   true",
        // 64-bit Windows JVMs take the 64-bit lumapij.dll, which talks to the 32-bit service through its host.
        "Windows 10,   amd64,   64, windows-x86_64,true",
        // A 64-bit JVM that names its architecture x86 still runs 64-bit code.
        "Windows 10,   x86,     64, windows-x86_64,true",
        "Windows 11,   aarch64, 64, windows-aarch64,false",
        "Mac OS X,     aarch64, 64, macos-aarch64, true",
    })
    void folderAndLoadability(String osName, String osArch, String dataModel, String folder, boolean loadable) {
        NativePlatform platform = NativePlatform.of(osName, osArch, dataModel);
        assertEquals(folder, platform.id);
        assertEquals("/com/Korvex/Airvane/API/native/" + folder + "/", platform.resourceFolder());
        assertEquals(osName.startsWith("Windows"), platform.windows);
        if (loadable) {
            assertNull(platform.impossible);
        } else {
            assertTrue(platform.impossible.contains("32-bit (x86) and 64-bit (x86_64)")
                    && platform.impossible.contains("os.arch " + osArch), platform.impossible);
            assertTrue(platform.whatToRun.contains("x86 or x86_64 Java runtime"), platform.whatToRun);
        }
    }
}
