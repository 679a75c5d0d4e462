package com.Korvex.Airvane.API;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.logging.Level;
import java.util.logging.Logger;

/**
 * The service in a process of its own: {@code lumapihost} loads the service library and runs its calls,
 * and lumapij talks to it through the proxy of the service library, a library named like the service's
 * ({@code lumapi.dll}, {@code liblumapi.so}) in the folder {@value #FOLDER} beside lumapij. The proxy is
 * loaded before lumapij, so lumapij binds to it instead of the service library; lumapij does not know
 * which of the two it talks to.
 *
 * <p>The mode is chosen once, when lumapij is loaded: on a 64-bit Windows JVM always (a 64-bit process
 * cannot load the 32-bit service library), elsewhere when the system property {@value #PROPERTY} is
 * {@code process}. The host looks for the service library in the folder that the system property
 * {@value #SERVICE_LIBRARY_PROPERTY} names, else in lumapij's own folder when the service library is
 * there (the development host's stand-in), else where the platform would look for it.
 *
 * <p>When the host ends (the service library crashed, the process was killed, it did not answer within
 * {@value #TIMEOUT_PROPERTY}), every native returns {@link eStatus#SERVICE_HOST_ENDED} until
 * {@code eCloseApi}; the next {@code eOpenApi} starts a new host. The small native library {@value #HELPER}
 * beside the proxy, which the proxy tells of the end, hands it to {@code ended}: logged once for each host
 * (logger {@code com.Korvex.Airvane.API}, level WARNING) with the exit code and reason, and told to the
 * listeners of every reachable API object. {@link eServiceHost} is the public face of this class.
 */
final class ServiceHost {
    static final String PROPERTY = "lumapij.serviceHost";
    static final String PROCESS = "process";
    static final String SERVICE_LIBRARY_PROPERTY = "lumapij.serviceLibrary";
    /** Whole seconds that a call may wait for the host before the host is ended; 0: no deadline. */
    static final String TIMEOUT_PROPERTY = "lumapij.serviceHost.timeout";
    static final int DEFAULT_TIMEOUT_SECONDS = 20;
    /** A day: more than any call needs, and its milliseconds fit the proxy's unsigned int. */
    static final int MAX_TIMEOUT_SECONDS = 86_400;
    /** The folder beside lumapij (and in the jars, beside lumapij's copy) that holds the host's files. */
    static final String FOLDER = "service-host";
    static final String HELPER = "lumapijhost";
    static final String SERVICE_LIBRARY = "lumapi";

    private static final Logger logger = Logger.getLogger("com.Korvex.Airvane.API");

    private static final Object lock = new Object();
    private static boolean prepared;
    private static String proxyFile;
    /** The folder chosen for the host's service library before lumapij loaded (the simulation's), or null. */
    private static File chosenServiceFolder;
    /** The folder given to the proxy when lumapij loaded; null: where the platform would look. */
    private static String givenServiceFolder;
    /** The last end reported: its exit code and reason, one object so that both are read together. */
    private static volatile End lastEnd;

    private static final class End {
        final int exitCode;
        final String reason;

        End(int exitCode, String reason) {
            this.exitCode = exitCode;
            this.reason = reason;
        }
    }

    private ServiceHost() {
    }

    /**
     * Whether the service runs in a host process on {@code platform}; the property's value, or null when it
     * has one that means nothing.
     */
    static Boolean wanted(NativePlatform platform, String property) {
        if (property != null && !property.isEmpty() && !property.equals(PROCESS)) {
            return null;
        }
        return PROCESS.equals(property) || platform.serviceHostOnly;
    }

    /**
     * Before lumapij at {@code bridgeFile} is loaded: in the service-host mode, loads the proxy and its
     * helper from {@value #FOLDER} beside the file, and tells the proxy where the host finds the service
     * library. When lumapij is the jars' copy ({@code fromJars}), the jars' {@value #FOLDER} files are put
     * there and checked as lumapij's own are, every time (a set half placed by a JVM that was killed, a
     * file replaced, a release that changed only these files: each is repaired); otherwise a
     * {@value #FOLDER} folder with the proxy already beside the file is used as it is, and one without is
     * filled from the jars. Returns null when lumapij may be loaded, else why not.
     */
    static String beforeBridge(NativePlatform platform, String bridgeFile, boolean fromJars) {
        String property = System.getProperty(PROPERTY);
        Boolean wanted = wanted(platform, property);
        if (wanted == null) {
            return "the system property " + PROPERTY + " is \"" + property + "\"; its only value is \"" + PROCESS
                    + "\" (the service in a host process), and unset the service runs in this process";
        }
        if (!wanted) {
            return null;
        }
        String timeoutProperty = System.getProperty(TIMEOUT_PROPERTY);
        int timeoutSeconds = timeoutSeconds(timeoutProperty);
        if (timeoutSeconds < 0) {
            return "the system property " + TIMEOUT_PROPERTY + " is \"" + timeoutProperty + "\"; it may be a whole"
                    + " number of seconds from 0 (no deadline) to " + MAX_TIMEOUT_SECONDS + ", and unset it is "
                    + DEFAULT_TIMEOUT_SECONDS;
        }
        synchronized (lock) {
            if (prepared) {
                return null;
            }
            File bridgeFolder = new File(bridgeFile).getAbsoluteFile().getParentFile();
            File folder = new File(bridgeFolder, FOLDER);
            String proxyName = System.mapLibraryName(SERVICE_LIBRARY);
            if (fromJars || !new File(folder, proxyName).isFile()) {
                Path placed;
                try {
                    placed = placeFromJars(platform, folder.toPath());
                } catch (IOException | SecurityException | IllegalArgumentException e) {
                    return "the service host's files (" + PROPERTY + "=" + PROCESS + "): " + e.getMessage();
                }
                folder = placed.toFile();
            }
            File proxy = new File(folder, proxyName);
            File helper = new File(folder, System.mapLibraryName(HELPER));
            try {
                System.load(proxy.getPath());
                System.load(helper.getPath());
                givenServiceFolder = serviceFolder(bridgeFolder);
                nativeStart(givenServiceFolder, timeoutSeconds * 1000);
            } catch (UnsatisfiedLinkError | SecurityException e) {
                String message = String.valueOf(e.getMessage());
                if (message.contains(NativeLibrary.JVM_OTHER_LOADER)) {
                    // The previous loader's copies are unloaded a moment after it was collected.
                    return "the proxy of the service library in " + folder + NativeLibrary.OTHER_LOADER;
                }
                return "the proxy of the service library in " + folder + " did not load (" + message + ")";
            }
            proxyFile = proxy.getPath();
            prepared = true;
            return null;
        }
    }

    /** Whether the proxy is loaded (the service-host mode is on). */
    static boolean active() {
        synchronized (lock) {
            return prepared;
        }
    }

    /** The proxy's file, or null when the service runs in this process. */
    static String proxyFile() {
        synchronized (lock) {
            return proxyFile;
        }
    }

    /** The process id of the running host; 0 when none runs (or the service runs in this process). */
    static long processId() {
        return active() ? nativeProcessId() : 0;
    }

    /**
     * The seconds that {@code value} of {@value #TIMEOUT_PROPERTY} gives: the default when unset, -1 when it
     * is not a whole number from 0 to {@value #MAX_TIMEOUT_SECONDS}.
     */
    static int timeoutSeconds(String value) {
        if (value == null) {
            return DEFAULT_TIMEOUT_SECONDS;
        }
        String digits = value.trim();
        if (digits.isEmpty() || digits.length() > 6 || !digits.chars().allMatch(c -> c >= '0' && c <= '9')) {
            return -1;
        }
        int seconds = Integer.parseInt(digits);
        return seconds <= MAX_TIMEOUT_SECONDS ? seconds : -1;
    }

    static int lastExitCode() {
        End end = lastEnd;
        return end == null ? Integer.MIN_VALUE : end.exitCode;
    }

    static String lastEndReason() {
        End end = lastEnd;
        return end == null ? null : end.reason;
    }

    static eServiceHost.State state() {
        if (!active()) {
            return eServiceHost.State.IN_PROCESS;
        }
        switch (nativeState()) {
            case 1:
                return eServiceHost.State.RUNNING;
            case 2:
                return eServiceHost.State.ENDED;
            default:
                return eServiceHost.State.NOT_STARTED;
        }
    }

    /** The host program the proxy starts, or null when the service runs in this process. */
    static String program() {
        return active() ? new String(nativeProgram(), StandardCharsets.UTF_8) : null;
    }

    static long startTime() {
        return active() ? nativeStartTime() : 0;
    }

    static long roundTripMicros() {
        return active() ? nativePing() : -1;
    }

    /**
     * Chooses the folder of the host's service library before lumapij loads (the simulation's, on a 64-bit
     * Windows JVM); true when the host will use it: lumapij is not loaded yet, or was with that folder.
     */
    static boolean chooseServiceFolder(File folder) {
        File absolute = folder.getAbsoluteFile();
        synchronized (lock) {
            if (prepared) {
                return absolute.getPath().equals(givenServiceFolder);
            }
            chosenServiceFolder = absolute;
            return true;
        }
    }

    /** The folder that the host loads the service library from, or null: where the platform would look. */
    private static String serviceFolder(File bridgeFolder) {
        if (chosenServiceFolder != null) {
            return chosenServiceFolder.getPath();
        }
        String named = System.getProperty(SERVICE_LIBRARY_PROPERTY);
        if (named != null && !named.isEmpty()) {
            return new File(named).getAbsolutePath();
        }
        if (new File(bridgeFolder, System.mapLibraryName(SERVICE_LIBRARY)).isFile()) {
            return bridgeFolder.getPath();
        }
        return null;
    }

    /**
     * Puts the jars' {@value #FOLDER} files for this platform into {@code folder} (checked as
     * {@link LibraryCache#placeInto} checks them, every file runnable) and returns the folder that holds
     * them: {@code folder}, or a fresh temporary one where {@code folder} is not private to this user.
     */
    private static Path placeFromJars(NativePlatform platform, Path folder) throws IOException {
        String resources = platform.resourceFolder() + FOLDER + "/";
        List<LibraryCache.Entry> listed = NativeLibrary.jarSet(ServiceHost.class.getClassLoader(), resources,
                NativeLibrary.LIST);
        if (listed == null) {
            throw new IOException("not beside lumapij (" + folder + ") and no jar on the class path carries them ("
                    + resources + ")");
        }
        // The host is a program; the libraries beside it are mapped executable all the same.
        List<LibraryCache.Entry> set = new ArrayList<>();
        for (LibraryCache.Entry entry : listed) {
            set.add(new LibraryCache.Entry(entry.name, entry.content, true));
        }
        LibraryCache.Placed placed = LibraryCache.placeInto(folder, set);
        if (placed.cacheFailure != null) {
            logger.log(Level.WARNING, "the service host's files go to " + placed.folder + ": " + placed.cacheFailure);
        }
        return placed.folder;
    }

    /**
     * Called by the helper once for each host that ends: on the proxy's thread that saw the end, attached
     * for this call ({@code attachedForTheCall}); or, for a host whose program could not be started, on the
     * Java thread whose call tried to start it, inside a native (which may hold the library's locks): then
     * the end is told from a thread of its own, so that a listener may call any native.
     */
    private static void ended(int exitCode, byte[] reason, boolean attachedForTheCall) {
        String why = new String(reason, StandardCharsets.UTF_8);
        lastEnd = new End(exitCode, why);
        if (attachedForTheCall) {
            tell(exitCode, why);
            return;
        }
        Thread teller = new Thread(() -> tell(exitCode, why), "lumapij-service-host");
        teller.setDaemon(true);
        teller.start();
    }

    /** Logs the end and tells the listeners of every API object still reachable. */
    private static void tell(int exitCode, String why) {
        try {
            // The proxy's reason is one sentence that names the cause and the exit code's meaning.
            logger.log(Level.WARNING, "lumapij: " + (why.isEmpty() ? "The service host ended (exit code " + exitCode
                    + ")." : why) + " Every call returns " + eStatus.SERVICE_HOST_ENDED + " ("
                    + eStatus.describe(eStatus.SERVICE_HOST_ENDED) + ") until eCloseApi, and the next eOpenApi"
                    + " starts a new host.");
        } finally {
            // A logging handler that throws does not keep the listeners from hearing it.
            for (eWirelessAPI api : LiveObjects.now()) {
                api.serviceHostEnded(exitCode, why);
            }
        }
    }

    /**
     * Tells the proxy the service library's folder (null: none), the deadline of every wait on the host
     * (0: none) and to report each host's end.
     */
    private static native void nativeStart(String serviceFolder, int timeoutMillis);

    /** lumapihost_state: 0 not started, 1 running, 2 ended. */
    private static native int nativeState();

    private static native long nativeProcessId();

    private static native long nativeStartTime();

    /** The host program's path, UTF-8. */
    private static native byte[] nativeProgram();

    /** One round trip in microseconds, or -1 when no host answered. */
    private static native long nativePing();
}
