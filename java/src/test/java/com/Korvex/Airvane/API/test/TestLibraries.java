package com.Korvex.Airvane.API.test;

import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.File;

/**
 * Where the build put its native libraries, and the rule for tests that need one that is built by other
 * parts of the project: such a test is skipped while the library has not been built at all, and fails
 * when the library is there but cannot be loaded.
 */
public final class TestLibraries {
    private TestLibraries() {
    }

    /** Whether this run puts the service in the host process (-Dlumapij.serviceHost=process). */
    public static boolean serviceHost() {
        return "process".equals(System.getProperty("lumapij.serviceHost"));
    }

    /** Skips the calling test when the service runs in the host process, for {@code reason}. */
    public static void assumeInProcess(String reason) {
        assumeTrue(!serviceHost(), () -> "through the service host: " + reason);
    }

    /** The build's bin folder: the property lumapij.test.bin, else the first folder of java.library.path. */
    public static File binFolder() {
        String bin = System.getProperty("lumapij.test.bin");
        if (bin == null || bin.isEmpty()) {
            bin = System.getProperty("java.library.path", "").split(File.pathSeparator)[0];
        }
        return new File(bin);
    }

    /** The file of native library {@code name} in the bin folder, e.g. bin/liblumapij.so. */
    public static File file(String name) {
        return new File(binFolder(), System.mapLibraryName(name));
    }

    /** Skips the calling test unless library {@code name} has been built. */
    public static void assumeBuilt(String name) {
        File library = file(name);
        assumeTrue(library.isFile(), () -> library + " is not built yet");
    }

    /**
     * Skips the calling test unless the bridge and the stand-ins' controls are built; then both must load.
     */
    public static void requireBridge() {
        assumeBuilt("lumapij");
        com.Korvex.Airvane.API.eWirelessAPI.requireLibrary();
        assumeServiceControl();
    }

    /**
     * Skips the calling test unless the bridge and the simulation's library are built; then both must load.
     */
    public static void requireSimulation() {
        assumeBuilt("lumapij");
        assumeBuilt("lumapisim");
        com.Korvex.Airvane.API.eWirelessAPI.requireLibrary();
        com.Korvex.Airvane.API.simulation.Simulation.load();
    }

    /** Skips the calling test unless the stand-in control library is built; then ServiceControl must load. */
    public static void assumeServiceControl() {
        assumeBuilt("lumapictl");
        ServiceControl.load();
    }
}
