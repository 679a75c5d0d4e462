package com.Korvex.Airvane.API;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;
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
 * <p>When the host ends (the service library crashed, or the process was killed), every native returns
 * {@link eStatus#SERVICE_HOST_ENDED} until {@code eCloseApi}; the next {@code eOpenApi} starts a new host.
 * The end is logged once for each host (logger {@code com.Korvex.Airvane.API}, level WARNING) with the
 * host's exit code, by the small native library {@value #HELPER} beside the proxy, which the proxy tells of
 * the end.
 */
final class ServiceHost {
    static final String PROPERTY = "lumapij.serviceHost";
    static final String PROCESS = "process";
    static final String SERVICE_LIBRARY_PROPERTY = "lumapij.serviceLibrary";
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
    private static volatile int lastExitCode = Integer.MIN_VALUE;
    private static volatile int endings;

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
     * Before lumapij at {@code bridgeFile} is loaded: in the service-host mode, loads the proxy (from
     * {@value #FOLDER} beside the file, put there from the jars first when it is not) and its helper, and
     * tells the proxy where the host finds the service library. Returns null when lumapij may be loaded,
     * else why not.
     */
    static String beforeBridge(NativePlatform platform, String bridgeFile) {
        String property = System.getProperty(PROPERTY);
        Boolean wanted = wanted(platform, property);
        if (wanted == null) {
            return "the system property " + PROPERTY + " is \"" + property + "\"; its only value is \"" + PROCESS
                    + "\" (the service in a host process), and unset the service runs in this process";
        }
        if (!wanted) {
            return null;
        }
        synchronized (lock) {
            if (prepared) {
                return null;
            }
            File bridgeFolder = new File(bridgeFile).getAbsoluteFile().getParentFile();
            File folder = new File(bridgeFolder, FOLDER);
            String proxyName = System.mapLibraryName(SERVICE_LIBRARY);
            File proxy = new File(folder, proxyName);
            if (!proxy.isFile()) {
                String placed = placeFromJars(platform, folder.toPath());
                if (placed != null) {
                    return "the service host's files (" + PROPERTY + "=" + PROCESS + "): " + placed;
                }
            }
            File helper = new File(folder, System.mapLibraryName(HELPER));
            try {
                System.load(proxy.getPath());
                System.load(helper.getPath());
                givenServiceFolder = serviceFolder(bridgeFolder);
                nativeStart(givenServiceFolder);
            } catch (UnsatisfiedLinkError | SecurityException e) {
                return "the proxy of the service library in " + folder + " did not load (" + e.getMessage() + ")";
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

    /** How many hosts have ended so far in this JVM, and the exit code of the last (MIN_VALUE: none). */
    static int endings() {
        return endings;
    }

    static int lastExitCode() {
        return lastExitCode;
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
     * Puts the jars' {@value #FOLDER} files for this platform into {@code folder}; null when done, else
     * why not.
     */
    private static String placeFromJars(NativePlatform platform, Path folder) {
        String resources = platform.resourceFolder() + FOLDER + "/";
        try {
            byte[] index = readResource(resources + NativeLibrary.LIST);
            if (index == null) {
                return "not beside lumapij (" + folder + ") and no jar on the class path carries them ("
                        + resources + ")";
            }
            List<String> names = LibraryCache.indexNames(index);
            Files.createDirectories(folder);
            for (String name : names) {
                byte[] content = readResource(resources + name);
                if (content == null) {
                    return "the jars list " + name + " but none holds " + resources + name;
                }
                placeFile(folder.resolve(name), content);
            }
            return null;
        } catch (IOException | SecurityException e) {
            return "cannot put them into " + folder + " (" + e + ")";
        }
    }

    /** A resource of the jars, whole; null when none holds it. */
    private static byte[] readResource(String name) throws IOException {
        try (java.io.InputStream in = ServiceHost.class.getResourceAsStream(name)) {
            if (in == null) {
                return null;
            }
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            byte[] buffer = new byte[65536];
            for (int n; (n = in.read(buffer)) > 0;) {
                out.write(buffer, 0, n);
            }
            return out.toByteArray();
        }
    }

    /** Writes {@code content} to {@code file} unless it holds it already; the host program must run. */
    private static void placeFile(Path file, byte[] content) throws IOException {
        if (!(Files.isRegularFile(file) && Arrays.equals(Files.readAllBytes(file), content))) {
            Path temporary = Files.createTempFile(file.getParent(), ".part-", "");
            try {
                Files.write(temporary, content);
                Files.move(temporary, file, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } finally {
                Files.deleteIfExists(temporary);
            }
        }
        if (!file.toFile().canExecute() && !file.toFile().setExecutable(true)) {
            throw new IOException("cannot make " + file + " executable");
        }
    }

    /** Called by the helper, on a thread of the proxy, once for each host that ends. */
    private static void ended(int exitCode, byte[] reason) {
        String why = new String(reason, StandardCharsets.UTF_8);
        lastExitCode = exitCode;
        endings++;
        logger.log(Level.WARNING, "the service host lumapihost has ended (exit code " + exitCode
                + (why.isEmpty() ? "" : ": " + why) + "); every call returns " + eStatus.SERVICE_HOST_ENDED
                + " (" + eStatus.describe(eStatus.SERVICE_HOST_ENDED) + ") until eCloseApi, and the next"
                + " eOpenApi starts a new host");
    }

    /** Tells the proxy the service library's folder (null: none) and to report each host's end. */
    private static native void nativeStart(String serviceFolder);

    private static native long nativeProcessId();
}
