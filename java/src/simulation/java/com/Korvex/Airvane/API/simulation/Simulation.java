package com.Korvex.Airvane.API.simulation;

import com.Korvex.Airvane.API.JarLibraries;
import com.Korvex.Airvane.API.eWirelessAPI;

import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * Switches the simulated wireless service on and off, for the demo and for tests that run without a
 * radio modem. The simulation lives in the development build's stand-in service library; this class
 * reaches it through the small native library {@code lumapisim}, which lumapij-simulation.jar carries.
 *
 * <p>On Linux the stand-in service is what lumapij is linked with; {@code lumapisim} is found next to the
 * loaded {@code lumapij} (or through the system property {@value #LIBRARY_PROPERTY}, or on
 * {@code java.library.path}).
 *
 * <p>On Windows the service is whichever {@code lumapi.dll} lumapij.dll binds to when it is loaded. The
 * simulation's two files, the simulated {@code lumapi.dll} and {@code lumapisim.dll}, lie in a folder of
 * their own, never beside lumapij.dll; the first call that switches the simulation on (or {@link #load})
 * loads that {@code lumapi.dll} by its full path <em>before</em> lumapij.dll, so that lumapij.dll's import binds to it, and checks that it did.
 * So switch the simulation on before the program's first use of {@link eWirelessAPI}: once lumapij.dll is
 * loaded it keeps the service it bound to (the real {@code lumapi.dll}), and this class then refuses with
 * an {@link IllegalStateException} that says so, rather than let the program talk to the real service
 * while it believes it simulated. A program that never calls this class never loads a stand-in.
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
    /** The simulated service's file on Windows, in the simulation's own folder. */
    static final String WINDOWS_SERVICE = "lumapi.dll";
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
     * The scenario file at {@code file} (see docs/scenario-format.md), with {@code seed}. The service
     * checks every line of it now and reads it again, line by line, as each session replays it, so that a
     * recording of a whole day replays whole.
     *
     * @param file the scenario file, UTF-8
     * @param seed the seed of the simulation's random course
     * @throws java.io.FileNotFoundException when there is no such file, it is a folder or it may not be
     *         read; the message names it in a sentence
     * @throws IOException when the file cannot be read
     * @throws IllegalStateException on Windows, when the API was used before the simulation was switched on
     * @throws ScenarioException when the file is not a valid scenario; the simulation stays as it was
     */
    public static void useScenario(Path file, long seed) throws IOException, ScenarioException {
        Path absolute = file.toAbsolutePath();
        if (!Files.exists(absolute)) {
            throw new FileNotFoundException("the scenario file " + absolute + " does not exist");
        }
        if (Files.isDirectory(absolute)) {
            throw new FileNotFoundException("the scenario " + absolute + " is a folder, not a file");
        }
        if (!Files.isReadable(absolute)) {
            throw new FileNotFoundException("the scenario file " + absolute + " cannot be read (no permission)");
        }
        load();
        // The service reads the file itself, line by line as it replays, so that its size has no bound.
        nativeOnFile(seed, absolute.toString(), file.getFileName() == null ? file.toString()
                                                                            : file.getFileName().toString());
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

    /**
     * No simulation for later sessions, whatever the environment says; a running session goes on. On
     * Windows, before anything switched the simulation on, there is nothing to switch off: the call loads
     * nothing, and lumapij.dll will bind to the real {@code lumapi.dll}.
     */
    public static void off() {
        if (onWindows() && !isLoaded()) {
            return;
        }
        load();
        nativeOff();
    }

    /**
     * Whether a simulated session runs.
     *
     * @return true from a simulated session's eOpenApi to its eCloseApi; on Windows false, without loading
     *         anything, before anything switched the simulation on
     */
    public static boolean isRunning() {
        if (onWindows() && !isLoaded()) {
            return false;
        }
        load();
        return nativeRunning();
    }

    private static boolean isLoaded() {
        synchronized (loadLock) {
            return loaded;
        }
    }

    private static boolean onWindows() {
        return System.getProperty("os.name", "").toLowerCase(Locale.ROOT).startsWith("windows");
    }

    /**
     * Loads lumapisim once; throws UnsatisfiedLinkError when it cannot. Elsewhere than on Windows its
     * place is: the file that {@value #LIBRARY_PROPERTY} names if set, else the jar's copy
     * (lumapij-simulation.jar's list {@code lumapij-simulation.libraries} for this platform, put in a cache
     * folder of its own), else {@code java.library.path}; lumapij's failure, with its own places and
     * reasons, is what a program sees when the bridge itself is missing. On Windows the simulation's
     * folder comes first, as the class description says.
     *
     * @throws IllegalStateException on Windows, when lumapij.dll was loaded before, bound to another
     *         {@code lumapi.dll}: the simulation can then no longer be the service the bridge talks to
     */
    public static void load() {
        synchronized (loadLock) {
            if (loaded) {
                return;
            }
            if (onWindows()) {
                loadOnWindows(new WindowsLoading.Steps());
                loaded = true;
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
                throw cannotLoad(failures, fileName);
            }
        }
    }

    /** The Windows order: the simulation's folder, lumapisim, a check, the simulated lumapi.dll, lumapij. */
    static void loadOnWindows(WindowsLoading.Steps steps) {
        List<String> failures = new ArrayList<>();
        File folder = WindowsLoading.folder(failures);
        String fileName = LIBRARY + ".dll";
        if (folder == null) {
            throw cannotLoad(failures, fileName);
        }
        WindowsLoading.load(steps, folder, fileName, failures);
    }

    static UnsatisfiedLinkError cannotLoad(List<String> failures, String fileName) {
        StringBuilder text = new StringBuilder("cannot load the simulation's native library " + LIBRARY + ". Tried:");
        for (int i = 0; i < failures.size(); i++) {
            text.append("\n  ").append(i + 1).append(". ").append(failures.get(i));
        }
        text.append("\nWhat to do: put lumapij-simulation.jar on the class path next to lumapij.jar, or"
                + " name ").append(fileName).append(" with -D").append(LIBRARY_PROPERTY).append("=<file>.");
        return new UnsatisfiedLinkError(text.toString());
    }

    /** The files of the jar's list for this platform, lumapisim last; empty (and why, in failures) if none. */
    static List<Path> jarCopy(List<String> failures) {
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

    // The same for a file, which the service reads itself; `source` names it in messages.
    private static native void nativeOnFile(long seed, String path, String source) throws ScenarioException;

    /** Takes the simulation's functions from the loaded service library {@code serviceFile}; null, or why not. */
    static native String nativeBind(String serviceFile);

    /** The file of the service library that the loaded bridge talks to; empty when the bridge is not loaded. */
    static native String nativeBridgeService();

    private static native void nativeOff();

    private static native boolean nativeRunning();
}
