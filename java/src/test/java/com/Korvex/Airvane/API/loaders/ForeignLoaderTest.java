package com.Korvex.Airvane.API.loaders;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;

import java.io.File;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/**
 * The API loaded by a class loader of an application's own (an application server, a plug-in host, a
 * launcher of one jar holding others), in a child JVM under -Xcheck:jni: every event arrives, and its
 * value objects are of that loader's classes. "only": the API's jar is on no other class path, so the
 * event thread's own class lookups cannot find the value classes; "both": it is on the system class path
 * too, where the same names lead to other classes.
 */
class ForeignLoaderTest {
    private static final long CHILD_TIMEOUT_SECONDS = 240;

    @ParameterizedTest(name = "API jar in the applications loader: {0}")
    @ValueSource(strings = {"only", "both"})
    void valueClassesComeFromTheApisLoader(String where, @TempDir Path folder) throws Exception {
        String apiJar = null;
        List<String> systemPath = new ArrayList<>();
        List<String> loaderPath = new ArrayList<>();
        for (String entry : ChildRun.runnerProperty("lumapij.test.classpath").split(File.pathSeparator)) {
            String name = new File(entry).getName();
            if (name.equals("lumapij.jar")) {
                apiJar = entry;
                loaderPath.add(entry);
                if (where.equals("both")) {
                    systemPath.add(entry);
                }
            } else if (name.endsWith(".jar")) {
                systemPath.add(entry);  // the simulation's jar: not needed, and harmless
            } else {
                systemPath.add(entry);  // the test classes, which the child's loader defines again
                loaderPath.add(entry);
            }
        }
        assertTrue(apiJar != null, "lumapij.jar is not on the class path");
        if (where.equals("only")) {
            systemPath.removeIf(entry -> new File(entry).getName().startsWith("lumapij"));
        }
        ProcessBuilder builder = new ProcessBuilder("sh", ChildRun.runnerProperty("lumapij.test.runner"),
                ChildRun.runnerProperty("lumapij.test.bin"), String.join(File.pathSeparator, systemPath),
                "--select-class", ForeignLoaderProbeTest.class.getName());
        builder.environment().put("LUMAPIJ_LOADER_URLS", String.join(File.pathSeparator, loaderPath));
        builder.directory(folder.toFile());
        ChildRun run = ChildRun.run("child run, API jar in the loader " + where, builder,
                folder.resolve("child.log").toFile(), CHILD_TIMEOUT_SECONDS);
        assertEquals(0, run.exitStatus(), run.describe());
        assertEquals("java: 1 passed, 0 failed", run.lastLine(), run.describe());
    }
}
