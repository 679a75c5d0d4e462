package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.io.File;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The demo in a JVM of its own, which is also the only way to see how the API class finds its native
 * library: each JVM initialises the class, and so tries to load, once.
 */
class DemoRunTest {
    private static final long TIMEOUT_SECONDS = 120;

    /** lumapij-demo.jar lies next to lumapij.jar, which is on the class path. */
    private static File demoJar() {
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            File file = new File(entry);
            if (file.getName().equals("lumapij.jar")) {
                File demo = new File(file.getParentFile(), "lumapij-demo.jar");
                assertTrue(demo.isFile(), demo + " is built with lumapij.jar");
                return demo;
            }
        }
        return fail("lumapij.jar is not on the class path");
    }

    private static ChildRun runDemo(Path folder, String... properties) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        // The jars carry the library too: its copy goes to a cache of the test's own, never the user's.
        command.add("-Dlumapij.cache.dir=" + folder.resolve("cache"));
        command.addAll(Arrays.asList(properties));
        command.addAll(Arrays.asList("-jar", demoJar().getPath(), "--seconds", "0.1"));
        File log = folder.resolve("demo.log").toFile();
        ChildRun run = ChildRun.run("the demo", new ProcessBuilder(command).directory(TestLibraries.binFolder()), log,
                TIMEOUT_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        // No option enables native access here: on Java 24 and later the demo jar's manifest must.
        assertFalse(ChildRun.RESTRICTED_METHOD.matcher(run.output()).find(), run.describe());
        return run;
    }

    @Test
    void withoutTheLibraryTheDemoSaysWhyAndEndsWith2(@TempDir Path folder) throws Exception {
        // Not on the library path, and the jar's copy has nowhere to go: the cache folder is a file and
        // the temporary folder does not exist.
        java.nio.file.Files.write(folder.resolve("cache"), new byte[] {1});
        ChildRun run = runDemo(folder, "-Djava.library.path=" + folder,
                "-Djava.io.tmpdir=" + folder.resolve("no-such-folder"));
        assertEquals(2, run.exitStatus(), run.describe());
        assertTrue(run.output().contains("lumapij library: " + System.mapLibraryName("lumapij") + "\n"), run.describe());
        assertTrue(run.output().contains("lumapij not loaded: "), run.describe());
    }

    @Test
    void theLibraryPropertyNamesTheFileThatIsLoaded(@TempDir Path folder) throws Exception {
        File missing = folder.resolve("missing.so").toFile();
        ChildRun run = runDemo(folder, "-Dlumapij.library=" + missing, "-Djava.library.path=" + TestLibraries.binFolder());
        assertEquals(2, run.exitStatus(), "the property wins over java.library.path\n" + run.describe());
        assertTrue(run.output().contains("lumapij library: " + missing.getAbsolutePath() + "\n"), run.describe());
    }

    @Test
    void withTheBuiltLibraryTheDemoOpensAndClosesASession(@TempDir Path folder) throws Exception {
        TestLibraries.assumeBuilt("lumapij");
        File library = TestLibraries.file("lumapij");
        // The jar's copy comes before java.library.path: the build's library there is not the one loaded.
        String jarCopy = folder.resolve("cache").toString() + File.separator + "[0-9a-f]{32}" + File.separator
                + System.mapLibraryName("lumapij");
        for (String[] properties : new String[][] {
            {"-Djava.library.path=" + TestLibraries.binFolder(), "jar"},
            {"-Dlumapij.library=" + library, "-Djava.library.path=" + folder, "named"},
        }) {
            String expected = properties[properties.length - 1].equals("jar") ? jarCopy
                    : java.util.regex.Pattern.quote(library.getAbsolutePath());
            ChildRun run = runDemo(folder, Arrays.copyOf(properties, properties.length - 1));
            assertEquals(0, run.exitStatus(), run.describe());
            assertTrue(java.util.regex.Pattern.compile("(?m)^lumapij library: " + expected + "$").matcher(run.output()).find(),
                    run.describe());
            assertTrue(run.output().contains("eOpenApi: status 0 (session opened)\n"), run.describe());
            assertTrue(run.output().contains("eCloseApi: status 0 (session closed)\n"), run.describe());
        }
    }
}
