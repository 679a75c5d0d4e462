package com.Korvex.Airvane.API.trace;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.jar.JarEntry;
import java.util.jar.JarInputStream;
import java.util.jar.JarOutputStream;

import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The bridge's trace lines in a real JVM under -Xcheck:jni. The bridge reads the registry once, in the
 * JNI_OnLoad that a JVM calls as it loads the bridge, so each case is a child run of the test runner with a
 * registry fixture of its own (handed to the Win32 layer through WIN32EMU_REGISTRY) running one case of
 * {@link DispatcherTraceProbeTest}.
 */
class TraceEndToEndTest {
    private static final long CHILD_TIMEOUT_SECONDS = 240;
    private static final String MISSING_CLASS = "com/Korvex/Airvane/API/eNetworkAdapters.class";

    @BeforeEach
    void needsTheBridgeAndTheServiceControl() {
        TestLibraries.assumeBuilt("lumapij");
        TestLibraries.assumeBuilt("lumapictl");
    }

    private static Path componentsFixture(Path folder, String components) throws IOException {
        Path fixture = folder.resolve("trace.reg");
        Files.writeString(fixture, "Windows Registry Editor Version 5.00\n\n"
                + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Korvex\\Airvane\\Trace]\n"
                + "\"Components\"=\"" + components + "\"\n", StandardCharsets.ISO_8859_1);
        return fixture;
    }

    private static ChildRun runCase(String traceCase, Path fixture, String classpath, Path folder)
            throws IOException, InterruptedException {
        File log = folder.resolve("child.log").toFile();
        ProcessBuilder builder = new ProcessBuilder("sh", ChildRun.runnerProperty("lumapij.test.runner"),
                ChildRun.runnerProperty("lumapij.test.bin"), classpath, "--select-class", DispatcherTraceProbeTest.class.getName());
        builder.environment().put("LUMAPIJ_TRACE_CASE", traceCase);
        builder.environment().put("WIN32EMU_REGISTRY", fixture.toString());
        builder.directory(folder.toFile());
        return ChildRun.run("child run of " + traceCase, builder, log, CHILD_TIMEOUT_SECONDS);
    }

    private static void assertOneCasePassed(ChildRun run) {
        assertEquals(0, run.exitStatus(), run.describe());
        assertEquals("java: 1 passed, 0 failed", run.lastLine(), run.describe());
    }

    @Test
    void atLevelThreeEachEventIsTraced(@TempDir Path folder) throws Exception {
        Path fixture = componentsFixture(folder, "OTHER lumapij");
        assertOneCasePassed(runCase("allowed", fixture, ChildRun.runnerProperty("lumapij.test.classpath"), folder));
    }

    @Test
    void theJvmLoadingTheBridgeLoadsTheTraceLibrary(@TempDir Path folder) throws Exception {
        Path fixture = componentsFixture(folder, "LUMAPIJ");
        String classpath = ChildRun.runnerProperty("lumapij.test.classpath");
        assertOneCasePassed(runCase("loaded_by_jni_onload", fixture, classpath, folder));
    }

    @Test
    void aComponentLeftOutOfTheListTracesNothing(@TempDir Path folder) throws Exception {
        Path fixture = componentsFixture(folder, "OTHER LUMTRCTL");
        assertOneCasePassed(runCase("filtered", fixture, ChildRun.runnerProperty("lumapij.test.classpath"), folder));
    }

    /** The API classes without eNetworkAdapters, in place of lumapij.jar on the child's class path. */
    @Test
    void aMissingValueClassIsTracedAsAFailedFiring(@TempDir Path folder) throws Exception {
        Path fixture = componentsFixture(folder, "LUMAPIJ");
        List<String> classpath = new ArrayList<>();
        boolean replaced = false;
        for (String entry : ChildRun.runnerProperty("lumapij.test.classpath").split(File.pathSeparator)) {
            if (new File(entry).getName().equals("lumapij.jar")) {
                Path without = folder.resolve("lumapij-without-adapters.jar");
                assertTrue(copyJarWithout(Path.of(entry), without, MISSING_CLASS), entry + " holds " + MISSING_CLASS);
                entry = without.toString();
                replaced = true;
            }
            classpath.add(entry);
        }
        assertTrue(replaced, "lumapij.jar is not on the class path");
        assertOneCasePassed(runCase("adapters_missing", fixture, String.join(File.pathSeparator, classpath), folder));
    }

    /** Copies the jar without entry {@code left}; true when the jar had that entry. */
    private static boolean copyJarWithout(Path from, Path to, String left) throws IOException {
        boolean found = false;
        try (InputStream file = Files.newInputStream(from);
                JarInputStream in = new JarInputStream(file);
                OutputStream outFile = Files.newOutputStream(to);
                JarOutputStream out = in.getManifest() != null
                        ? new JarOutputStream(outFile, in.getManifest()) : new JarOutputStream(outFile)) {
            for (JarEntry entry = in.getNextJarEntry(); entry != null; entry = in.getNextJarEntry()) {
                if (entry.getName().equals(left)) {
                    found = true;
                    continue;
                }
                out.putNextEntry(new JarEntry(entry.getName()));
                in.transferTo(out);
                out.closeEntry();
            }
        }
        return found;
    }
}
