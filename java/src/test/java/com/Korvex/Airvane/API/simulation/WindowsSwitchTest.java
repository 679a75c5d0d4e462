package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;

import java.io.File;
import java.nio.file.Path;
import java.util.Arrays;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * Simulation's public calls as a Windows JVM makes them (a JVM of its own whose os.name says Windows):
 * off and isRunning before any switch load nothing, so that lumapij.dll will bind to the real service;
 * switching on without the simulation's folder names the property to give. The loading order itself is
 * WindowsLoadingTest's, and under Wine simulation_windows_binding_test's.
 */
class WindowsSwitchTest {
    /** Run in the child JVM. */
    public static void main(String[] args) {
        System.out.println("running: " + Simulation.isRunning());
        Simulation.off();
        System.out.println("off: done");
        try {
            Simulation.useBuiltIn(1);
            System.out.println("on: done");
        } catch (UnsatisfiedLinkError e) {
            System.out.println("on: " + e.getMessage());
        }
    }

    @Test
    void offAndIsRunningLoadNothingAndSwitchingOnNamesTheFolderItNeeds(@TempDir Path folder) throws Exception {
        String java = new File(System.getProperty("java.home"), "bin/java").getPath();
        ProcessBuilder builder = new ProcessBuilder(Arrays.asList(java, "-Dos.name=Windows 10", "-cp",
                ChildRun.runnerProperty("lumapij.test.classpath"), WindowsSwitchTest.class.getName()));
        ChildRun run = ChildRun.run("a Windows JVM's calls", builder, folder.resolve("child.log").toFile(), 60);
        assertEquals(0, run.exitStatus(), run.output());
        assertTrue(run.output().contains("running: false\noff: done\n"), run.output());
        assertTrue(run.output().contains("on: cannot load the simulation's native library lumapisim"), run.output());
        assertTrue(run.output().contains("-Dlumapij.simulation.library=<file>"), run.output());
        assertTrue(!run.output().contains("lumapij.dll could not be loaded"), "the bridge was never tried\n" + run.output());
    }
}
