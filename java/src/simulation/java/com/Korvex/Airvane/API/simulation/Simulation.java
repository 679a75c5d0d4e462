package com.Korvex.Airvane.API.simulation;

import com.Korvex.Airvane.API.JarLibraries;
import com.Korvex.Airvane.API.eWirelessAPI;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * Switches the simulated wireless service on and off, for the demo and for tests that run without a
 * radio modem. The simulation lives in the development build's stand-in service library; this class
 * reaches it through the small native library {@code lumapisim}, which lumapij-simulation.jar carries for
 * each platform (see {@link #load}).
 *
 * <p>A choice made here holds for every later {@link eWirelessAPI#eOpenApi}: each opened session is a
 * fresh simulated one, so the same seed and scenario give the same events in the same order, session
 * after session. It ends at {@link eWirelessAPI#eCloseApi}. Until this class chooses, the environment
 * does ({@code LUMAPI_SIMULATION}, {@code LUMAPI_SIMULATION_SCENARIO}, {@code LUMAPI_SIMULATION_SEED}).
 *
 * <pre>{@code
 * Simulation.useScenario(Paths.get("delivery-round.scenario"), 42);
 * eWirelessAPI api = new eWirelessAPI();
 * api.addListener(myListener);
 * api.eOpenApi();        // the simulated session starts
 * ...
 * api.eCloseApi();       // and ends; nothing is posted after this returns
 * Simulation.off();
 * }</pre>
 */
public final class Simulation {
    /** Names the file of the native library lumapisim, when it is not where lumapij was loaded from. */
    public static final String LIBRARY_PROPERTY = "lumapij.simulation.library";
    private static final String LIBRARY = "lumapisim";
    /** The list of the simulation's libraries in lumapij-simulation.jar's platform folder. */
    private static final String LIST = "lumapij-simulation.libraries";

    private static final Object loadLock = new Object();
    private static boolean loaded;

    private Simulation() {
    }

    /**
     * The built-in scenario: the model's own notifications from {@code seed} (signal, range, battery...).
     *
     * @param seed the seed of the simulation's random course; the same seed gives the same events
     */
    public static void useBuiltIn(long seed) {
        load();
        try {
            on(seed, null, null);
        } catch (ScenarioException impossible) {
            throw new IllegalStateException(impossible);
        }
    }

    /**
     * The scenario file at {@code file} (see docs/scenario-format.md), with {@code seed}.
     *
     * @param file the scenario file, UTF-8
     * @param seed the seed of the simulation's random course
     * @throws IOException when the file cannot be read
     * @throws ScenarioException when the file is not a valid scenario; the simulation stays as it was
     */
    public static void useScenario(Path file, long seed) throws IOException, ScenarioException {
        byte[] text = Files.readAllBytes(file);
        load();
        on(seed, text, file.getFileName() == null ? file.toString() : file.getFileName().toString());
    }

    /**
     * A scenario given as text.
     *
     * @param source names the scenario in error messages
     * @param text the scenario
     * @param seed the seed of the simulation's random course
     * @throws ScenarioException when the text is not a valid scenario; the simulation stays as it was
     */
    public static void useScenarioText(String source, String text, long seed) throws ScenarioException {
        load();
        on(seed, text.getBytes(java.nio.charset.StandardCharsets.UTF_8), source);
    }

    /** No simulation for later sessions, whatever the environment says; a running session goes on. */
    public static void off() {
        load();
        nativeOff();
    }

    /**
     * Whether a simulated session runs.
     *
     * @return true from a simulated session's eOpenApi to its eCloseApi
     */
    public static boolean isRunning() {
        load();
        return nativeRunning();
    }

    /**
     * Loads lumapisim once; throws UnsatisfiedLinkError when it cannot. Its place: the file that
     * {@value #LIBRARY_PROPERTY} names if set, else the jar's copy (lumapij-simulation.jar's list
     * {@code lumapij-simulation.libraries} for this platform, put in a cache folder of its own, never beside lumapij, so that a
     * program that does not switch the simulation on never meets a simulated service), else
     * {@code java.library.path}. The libraries that the list names before lumapisim (on Windows the
     * simulated service) are loaded before lumapij, which then talks to them. lumapij's failure, with its
     * own places and reasons, is what a program sees when the bridge itself is missing.
     */
    public static void load() {
        synchronized (loadLock) {
            if (loaded) {
                return;
            }
            String fileName = System.mapLibraryName(LIBRARY);
            List<String> failures = new ArrayList<>();
            String named = System.getProperty(LIBRARY_PROPERTY);
            if (named != null && !named.isEmpty()) {
                eWirelessAPI.requireLibrary();
                tryLoad("the system property " + LIBRARY_PROPERTY, new File(named), failures);
            } else {
                failures.add("the system property " + LIBRARY_PROPERTY + ": not set");
                List<Path> files = jarCopy(failures);
                for (Path before : files.subList(0, Math.max(0, files.size() - 1))) {
                    System.load(before.toString());
                }
                eWirelessAPI.requireLibrary();
                if (!files.isEmpty()) {
                    tryLoad("the jar's copy", files.get(files.size() - 1).toFile(), failures);
                } else {
                    String searchPath = System.getProperty("java.library.path", "");
                    try {
                        System.loadLibrary(LIBRARY);
                        loaded = true;
                    } catch (UnsatisfiedLinkError e) {
                        failures.add("java.library.path (" + searchPath + "): " + e.getMessage());
                    }
                }
            }
            if (!loaded) {
                StringBuilder text = new StringBuilder("cannot load the simulation's native library " + LIBRARY
                        + " (lumapij itself is loaded from " + eWirelessAPI.libraryLocation() + "). Tried:");
                for (int i = 0; i < failures.size(); i++) {
                    text.append("\n  ").append(i + 1).append(". ").append(failures.get(i));
                }
                text.append("\nWhat to do: put lumapij-simulation.jar on the class path next to lumapij.jar, or"
                        + " name ").append(fileName).append(" with -D").append(LIBRARY_PROPERTY).append("=<file>.");
                throw new UnsatisfiedLinkError(text.toString());
            }
        }
    }

    /** The files of the jar's list for this platform, lumapisim last; empty (and why, in failures) if none. */
    private static List<Path> jarCopy(List<String> failures) {
        String place = "the jar's copy (" + LIST + " for " + JarLibraries.platform() + ")";
        try {
            List<Path> files = JarLibraries.unpack(Simulation.class.getClassLoader(), LIST);
            if (files.isEmpty()) {
                failures.add(place + ": no jar on the class path has it");
            } else if (!files.get(files.size() - 1).getFileName().toString().equals(System.mapLibraryName(LIBRARY))) {
                failures.add(place + ": it does not end with " + System.mapLibraryName(LIBRARY));
                return java.util.Collections.emptyList();
            }
            return files;
        } catch (IOException | SecurityException e) {
            failures.add(place + ": cannot put its files into a folder (" + e.getMessage() + ")");
            return java.util.Collections.emptyList();
        }
    }

    private static void tryLoad(String place, File file, List<String> failures) {
        String path = file.getAbsolutePath();
        try {
            System.load(path);
            loaded = true;
        } catch (UnsatisfiedLinkError e) {
            failures.add(place + ": " + path + " did not load (" + e.getMessage() + ")");
        }
    }

    private static void on(long seed, byte[] scenario, String source) throws ScenarioException {
        nativeOn(seed, scenario, source);
    }

    // Throws ScenarioException for a scenario that is not valid.
    private static native void nativeOn(long seed, byte[] scenario, String source) throws ScenarioException;

    private static native void nativeOff();

    private static native boolean nativeRunning();
}
