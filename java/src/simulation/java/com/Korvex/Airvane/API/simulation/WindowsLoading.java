package com.Korvex.Airvane.API.simulation;

import com.Korvex.Airvane.API.JarLibraries;
import com.Korvex.Airvane.API.eWirelessAPI;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.util.List;

/**
 * How {@link Simulation} makes the simulated {@code lumapi.dll} the service that lumapij.dll talks to on
 * Windows. lumapij.dll imports {@code lumapi.dll} by name, and Windows binds an import by name to a module
 * of that name that is loaded already, wherever it came from. So the simulated one is loaded by its full
 * path first, then lumapij.dll; and what its import bound to is read back from its import table. On a
 * 64-bit JVM the simulated {@code lumapi.dll} is 32-bit: the service host loads it from the simulation's
 * folder, and the simulation's switches are taken from the proxy that lumapij.dll is bound to.
 */
final class WindowsLoading {
    private WindowsLoading() {
    }

    /** The steps, one method each, so that their order and the checks between them can be tested anywhere. */
    static class Steps {
        void load(File file) {
            System.load(file.getPath());
        }

        /** The file of the service library that the loaded lumapij.dll is bound to; empty when none is loaded. */
        String bridgeService() {
            return Simulation.nativeBridgeService();
        }

        void loadBridge() {
            eWirelessAPI.requireLibrary();
        }

        /** Null, or why the simulation's functions cannot be taken from {@code service}. */
        String bind(File service) {
            return Simulation.nativeBind(service.getPath());
        }

        /** Whether the service runs in the service host here: on a 64-bit Windows JVM. */
        boolean serviceInHost() {
            return JarLibraries.platform().equals(SERVICE_IN_HOST_PLATFORM);
        }

        /** Whether the service host will load the service library from {@code folder} (see JarLibraries). */
        boolean serviceFolder(File folder) {
            return JarLibraries.serviceFolderBeforeLoad(folder);
        }
    }

    /**
     * The platform whose service runs in the 32-bit service host: there the simulated (32-bit)
     * {@code lumapi.dll} is loaded by the host, and the switches are reached through the proxy.
     */
    static final String SERVICE_IN_HOST_PLATFORM = "windows-x86_64";

    /**
     * The folder of the simulation's Windows files ({@code lumapi.dll} and {@code lumapisim.dll}), or null
     * with the reasons added to {@code failures}. It is the folder of the file that the system property
     * {@value Simulation#LIBRARY_PROPERTY} names, else the folder that the jar's copy was unpacked into.
     */
    static File folder(List<String> failures) {
        String named = System.getProperty(Simulation.LIBRARY_PROPERTY);
        if (named != null && !named.isEmpty()) {
            return new File(named).getAbsoluteFile().getParentFile();
        }
        failures.add("the system property " + Simulation.LIBRARY_PROPERTY + ": not set");
        // The jars' copy: the library loader unpacks the simulation's Windows files into a folder of their
        // own (never lumapij.dll's, where a program that did not switch the simulation on could find the
        // stand-in), and that folder is the simulation's.
        List<java.nio.file.Path> files = Simulation.jarCopy(failures);
        if (!files.isEmpty()) {
            return files.get(files.size() - 1).toFile().getAbsoluteFile().getParentFile();
        }
        return null;
    }

    static void load(Steps steps, File folder, String fileName, List<String> failures) {
        File natives = new File(folder, fileName);
        File service = new File(folder, Simulation.WINDOWS_SERVICE);
        for (File needed : new File[] {natives, service}) {
            if (!needed.isFile()) {
                failures.add("the simulation's folder " + folder + ": no such file " + needed);
            }
        }
        if (!natives.isFile() || !service.isFile()) {
            throw Simulation.cannotLoad(failures, fileName);
        }
        try {
            steps.load(natives);  // imports nothing from lumapi.dll, so that it can look before anything binds
        } catch (UnsatisfiedLinkError e) {
            failures.add(natives + " did not load (" + e.getMessage() + ")");
            throw Simulation.cannotLoad(failures, fileName);
        }
        if (steps.serviceInHost()) {
            loadThroughHost(steps, folder, service, fileName, failures);
            return;
        }
        String before = steps.bridgeService();
        if (!before.isEmpty() && !same(before, service)) {
            throw new IllegalStateException("the simulation cannot be switched on: eWirelessAPI was used before"
                    + " it, and lumapij.dll is loaded and bound to the service library " + before
                    + " for as long as the process runs. Switch the simulation on (Simulation.useBuiltIn,"
                    + " useScenario...) before the program's first use of eWirelessAPI.");
        }
        try {
            steps.load(service);
        } catch (UnsatisfiedLinkError e) {
            failures.add(service + " (the simulated service) did not load (" + e.getMessage() + ")");
            throw Simulation.cannotLoad(failures, fileName);
        }
        loadBridge(steps, service);
        String after = steps.bridgeService();
        if (!same(after, service)) {
            throw new IllegalStateException("lumapij.dll is bound to the service library "
                    + (after.isEmpty() ? "(none found)" : after) + ", not to the simulated " + service
                    + "; the simulation cannot be switched on");
        }
        String why = steps.bind(service);
        if (why != null) {
            failures.add(why);
            throw Simulation.cannotLoad(failures, fileName);
        }
    }

    /**
     * On a 64-bit JVM: the simulated {@code lumapi.dll} is 32-bit, so the service host loads it from the
     * simulation's folder, and lumapij.dll is bound to the proxy, which forwards the simulation's switches
     * to the host. The folder is given to the host before lumapij.dll loads; a lumapij.dll loaded before
     * with another service folder keeps it.
     */
    private static void loadThroughHost(Steps steps, File folder, File service, String fileName, List<String> failures) {
        if (!steps.serviceFolder(folder)) {
            throw new IllegalStateException("the simulation cannot be switched on: eWirelessAPI was used before"
                    + " it, and lumapij.dll is loaded with its service host bound to another service library"
                    + " for as long as the process runs. Switch the simulation on (Simulation.useBuiltIn,"
                    + " useScenario...) before the program's first use of eWirelessAPI.");
        }
        loadBridge(steps, service);
        String proxy = steps.bridgeService();
        if (proxy.isEmpty()) {
            throw new IllegalStateException("lumapij.dll is bound to no service library; the simulation cannot be"
                    + " switched on");
        }
        String why = steps.bind(new File(proxy));
        if (why != null) {
            failures.add(why);
            throw Simulation.cannotLoad(failures, fileName);
        }
    }

    private static void loadBridge(Steps steps, File service) {
        try {
            steps.loadBridge();
        } catch (UnsatisfiedLinkError e) {
            UnsatisfiedLinkError thrown = new UnsatisfiedLinkError("lumapij.dll could not be loaded with the"
                    + " simulated service " + service + ". If eWirelessAPI was used before the simulation was"
                    + " switched on, that first attempt decided, and the simulation must be switched on"
                    + " before it. The loading failure: " + e.getMessage());
            thrown.initCause(e);
            throw thrown;
        }
    }

    /** Whether a module's file name is the file {@code expected}: the same file, or the same path in any case. */
    static boolean same(String moduleFile, File expected) {
        if (moduleFile.isEmpty()) {
            return false;
        }
        File module = new File(moduleFile);
        try {
            if (module.exists() && expected.exists() && Files.isSameFile(module.toPath(), expected.toPath())) {
                return true;
            }
        } catch (IOException | SecurityException e) {
            // compared by name below
        }
        return module.getAbsolutePath().equalsIgnoreCase(expected.getAbsolutePath());
    }
}
