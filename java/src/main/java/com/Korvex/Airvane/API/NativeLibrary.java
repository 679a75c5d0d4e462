package com.Korvex.Airvane.API;

import java.io.File;
import java.io.IOException;
import java.net.URL;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.logging.Level;
import java.util.logging.Logger;

/**
 * Loads the native library once, when {@link eWirelessAPI} is initialised, and remembers the outcome.
 *
 * <p>Places, in this order:
 * <ol>
 * <li>the file that the system property {@value #PATH_PROPERTY} names; when it is set, no other place is
 * tried, so that the file a program asks for is the one it gets;</li>
 * <li>the jar's own copy, {@code /com/Korvex/Airvane/API/native/<os>-<arch>/}: the files listed there in
 * {@value #LIST} (the libraries that lumapij needs before it, lumapij last) are put into the per-user
 * cache folder (see {@link LibraryCache}) and lumapij is loaded from there; the libraries find each other
 * in their own folder;</li>
 * <li>{@code lumapij} on {@code java.library.path}, only when no jar carries lumapij for this platform,
 * so that an old library on the search path (on Windows: on {@code PATH}) never wins over the jar's.</li>
 * </ol>
 * Whatever place gave it, the loaded library must report the version of these classes
 * ({@link #nativeVersion}); another version fails here, at load, with both versions and the file: the
 * initialiser throws {@link UnsatisfiedLinkError}, so that {@link eWirelessAPI} cannot be used with it (as
 * JNA's classes refuse a native library of another version).
 *
 * <p>In the service-host mode ({@link ServiceHost}) the proxy of the service library is loaded from the
 * {@code service-host} folder beside the chosen file first.
 *
 * <p>A failure is kept rather than thrown, so that the value classes and the listener dispatch stay usable
 * without the library; the natives then throw {@link UnsatisfiedLinkError} when called. Its message names
 * every place tried, why each one failed, and what to do; it is also logged (logger
 * {@code com.Korvex.Airvane.API}, level WARNING).
 */
final class NativeLibrary {
    static final String NAME = "lumapij";
    static final String PATH_PROPERTY = "lumapij.library";
    /** The list of the API jar's libraries in its platform folder; the simulation's jar has a list of its own. */
    static final String LIST = "lumapij.libraries";

    /** How the JVM refuses a library that another class loader holds, and how this class says it. */
    static final String JVM_OTHER_LOADER = "already loaded in another classloader";
    static final String OTHER_LOADER = " is already loaded by another class loader of this process, and a native"
            + " library can belong to one class loader only";

    /** The version of these classes, which the native library must report. */
    static final String VERSION = BuildVersion.VERSION;

    private static final Logger logger = Logger.getLogger("com.Korvex.Airvane.API");

    private static final String location;
    private static final UnsatisfiedLinkError error;
    /** The place that gave the loaded library, and what each place before it gave: for the self-check. */
    private static final String chosenPlace;
    private static final List<String> tried;
    /** Why the jar's copy did not go to the cache folder, or null. */
    private static volatile String cacheFailure;

    static {
        Attempt attempt = new Attempt(NativePlatform.current());
        attempt.run();
        location = attempt.location;
        chosenPlace = attempt.chosenPlace;
        tried = Collections.unmodifiableList(new ArrayList<>(attempt.failures));
        error = attempt.failure();
        if (error != null) {
            logger.log(Level.WARNING, error.getMessage());
            if (attempt.mismatch != null) {
                // A library of another version is loaded and bound to this class loader: its natives
                // would be called. So the classes that would call them fail to initialise, here, at load.
                throw error;
            }
        } else if (attempt.brokenFiles > 0) {
            logger.log(Level.WARNING, "lumapij loaded from " + location + " after these failed: "
                    + String.join("; ", attempt.failures));
        }
    }

    private NativeLibrary() {
    }

    /** The version that the native library was built as; it must be that of these classes. */
    private static native String nativeVersion();

    /** Forces the class initialiser, and so the one attempt to load. */
    static void touch() {
    }

    static boolean isLoaded() {
        return error == null;
    }

    static UnsatisfiedLinkError error() {
        return error;
    }

    static String location() {
        return location;
    }

    /** The place that gave the loaded library ("the jar's copy (...)"), or null when none did. */
    static String chosenPlace() {
        return chosenPlace;
    }

    /** "place: what it gave", one for each place tried that did not give the library. */
    static List<String> tried() {
        return tried;
    }

    /** Why the jar's copy went to another folder than the cache folder, or null when it did not. */
    static String cacheFailure() {
        return cacheFailure;
    }

    /**
     * Puts the files that the first jar with a list named {@code listName} for this platform lists into a
     * cache folder of their own (named by their content) and returns them, in the listed order; empty when
     * no jar on {@code loader}'s path has such a list. The files are read beside the list, so that a
     * merged jar and a jar on the module path give the same.
     */
    static List<Path> unpack(ClassLoader loader, String listName) throws IOException {
        String folder = NativePlatform.current().resourceFolder();
        List<LibraryCache.Entry> set = jarSet(loader, folder, listName);
        if (set == null) {
            return Collections.emptyList();
        }
        Path placed = place(set);
        List<Path> files = new ArrayList<>();
        for (LibraryCache.Entry entry : set) {
            files.add(placed.resolve(entry.name));
        }
        return files;
    }

    private static Path place(List<LibraryCache.Entry> set) throws IOException {
        LibraryCache.Placed result = LibraryCache.place(LibraryCache.defaultRoot(), set);
        if (result.cacheFailure != null) {
            cacheFailure = result.cacheFailure;
            logger.log(Level.WARNING, "lumapij's libraries go to " + result.folder + ": " + result.cacheFailure);
        }
        return result.folder;
    }

    /** The files of the first list {@code listName} in {@code folder}, read beside it; null when none. */
    static List<LibraryCache.Entry> jarSet(ClassLoader loader, String folder, String listName)
            throws IOException {
        if (loader == null) {
            loader = ClassLoader.getSystemClassLoader();
        }
        URL list = loader.getResource(folder.substring(1) + listName);
        if (list == null) {
            return null;
        }
        byte[] names = LibraryCache.read(list);
        if (names == null) {
            throw new IOException("cannot read " + list);
        }
        List<LibraryCache.Entry> set = new ArrayList<>();
        for (String name : LibraryCache.indexNames(names)) {
            URL file = new URL(list, name);
            byte[] content = LibraryCache.read(file);
            if (content == null) {
                throw new IOException(list + " lists " + name + ", which is not beside it");
            }
            set.add(new LibraryCache.Entry(name, content));
        }
        return set;
    }

    /** One pass over the places; records what each one gave. */
    private static final class Attempt {
        private final NativePlatform platform;
        private final String fileName = System.mapLibraryName(NAME);
        /** "place: reason", one for each place that did not give a loaded library. */
        final List<String> failures = new ArrayList<>();
        /** The loaded file; before that the first file found, or just the library's file name. */
        String location = fileName;
        private boolean loaded;
        private boolean locationFound;
        /** Whether a jar has lumapij for this platform, which then keeps java.library.path out. */
        private boolean jarCarriesLibrary;
        /** How many files were found that did not load. */
        int brokenFiles;
        /** Why the loaded library is not the classes' own, or null. */
        String mismatch;
        /** The place that gave the loaded library. */
        String chosenPlace;
        /** Whether another class loader of this process holds lumapij already. */
        private boolean otherLoader;

        Attempt(NativePlatform platform) {
            this.platform = platform;
        }

        void run() {
            String named = System.getProperty(PATH_PROPERTY);
            if (named != null && !named.isEmpty()) {
                String place = "the system property " + PATH_PROPERTY + " (" + named + ")";
                File file = new File(named);
                if (!file.isFile()) {
                    failures.add(place + ": no such file " + absolute(file));
                    noteLocation(absolute(file));
                } else {
                    tryLoad(place, absolute(file));
                }
                if (!loaded) {
                    failures.add("no other place: " + PATH_PROPERTY + " chooses the file");
                }
                return;
            }
            failures.add("the system property " + PATH_PROPERTY + ": not set");
            if (!tryJars() && !jarCarriesLibrary) {
                tryLibraryPath();
            } else if (!loaded) {
                failures.add("java.library.path: not searched, the jar carries lumapij for " + platform.id);
            }
        }

        private boolean tryLibraryPath() {
            String searchPath = System.getProperty("java.library.path", "");
            String place = "java.library.path (" + searchPath + ")";
            for (String folder : searchPath.split(File.pathSeparator)) {
                if (folder.isEmpty()) {
                    continue;
                }
                File candidate = new File(folder, fileName);
                if (candidate.isFile()) {
                    return tryLoad(place, absolute(candidate));
                }
            }
            failures.add(place + ": no " + fileName + " in any of its folders");
            return false;
        }

        private boolean tryJars() {
            String folder = platform.resourceFolder();
            String place = "the jar's copy (" + folder + fileName + ")";
            List<LibraryCache.Entry> set;
            try {
                set = jarSet(NativeLibrary.class.getClassLoader(), folder, LIST);
            } catch (IOException | SecurityException | IllegalArgumentException e) {
                failures.add(place + ": cannot read it from the class path (" + e + ")");
                return false;
            }
            if (set == null || !set.get(set.size() - 1).name.equals(fileName)) {
                failures.add(place + ": no jar on the class path carries lumapij for " + platform.id
                        + (platform.serviceHostOnly
                                ? " (a release without the 64-bit service host has lumapij for 32-bit Java only)"
                                : ""));
                return false;
            }
            jarCarriesLibrary = true;
            Path placed;
            try {
                placed = place(set);
            } catch (IOException | SecurityException e) {
                failures.add(place + ": cannot write its files to a folder (" + e.getMessage() + ")");
                return false;
            }
            return tryLoad(place, placed.resolve(fileName).toString(), true);
        }

        private boolean tryLoad(String place, String file) {
            return tryLoad(place, file, false);
        }

        /** {@code fromJars}: the file is the jars' copy in the cache, whose service-host files are the jars' too. */
        private boolean tryLoad(String place, String file, boolean fromJars) {
            noteLocation(file);
            // The service-host mode: the proxy of the service library first, so that lumapij binds to it.
            String serviceHost = ServiceHost.beforeBridge(platform, file, fromJars);
            if (serviceHost != null) {
                otherLoader |= serviceHost.contains(OTHER_LOADER);
                failures.add(place + ": " + serviceHost);
                brokenFiles++;
                return false;
            }
            try {
                System.load(file);
            } catch (UnsatisfiedLinkError | SecurityException e) {
                String message = String.valueOf(e.getMessage());
                if (message.contains(JVM_OTHER_LOADER)) {
                    otherLoader = true;
                    failures.add(place + ": " + file + OTHER_LOADER);
                } else {
                    failures.add(place + ": " + file + " did not load (" + message + ")");
                }
                brokenFiles++;
                return false;
            }
            String version;
            try {
                version = nativeVersion();
            } catch (UnsatisfiedLinkError e) {
                version = null;
            }
            if (!VERSION.equals(version)) {
                mismatch = "the native library " + file + " is version "
                        + (version == null ? "unknown (it reports none: a build from before libraries reported theirs)"
                                : version)
                        + ", and the classes of lumapij are version " + VERSION
                        + "; they work only together with their own library";
                failures.add(place + ": " + file + " loaded, but it is another version (" + mismatch + ")");
                location = file;
                return true;  // loaded: nothing else can be loaded into this class loader under its name
            }
            location = file;
            chosenPlace = place;
            loaded = true;
            return true;
        }

        private void noteLocation(String file) {
            if (!locationFound) {
                location = file;
                locationFound = true;
            }
        }

        UnsatisfiedLinkError failure() {
            if (loaded) {
                return null;
            }
            if (mismatch != null) {
                return new UnsatisfiedLinkError("cannot use the native library " + NAME + ": " + mismatch
                        + ". What to do: remove that file, or name lumapij's own with -D" + PATH_PROPERTY
                        + "=<file>, or leave the choice to the jar.");
            }
            StringBuilder text = new StringBuilder("cannot load the native library " + NAME);
            if (platform.impossible != null) {
                text.append(": ").append(platform.impossible);
            }
            text.append(". Tried:");
            for (int i = 0; i < failures.size(); i++) {
                text.append("\n  ").append(i + 1).append(". ").append(failures.get(i));
            }
            text.append("\nWhat to do: ");
            if (platform.impossible != null) {
                text.append(platform.whatToRun).append('.');
            } else if (otherLoader) {
                text.append("one class loader per process may hold lumapij: put the lumapij jar in a class loader"
                        + " that the applications share (the application class path, an application server's"
                        + " shared library folder, a plug-in host's parent loader) rather than in each"
                        + " application's own.");
            } else {
                text.append("put the lumapij jar that carries the library for ").append(platform.id)
                        .append(" on the class path, or add the folder that holds ").append(fileName)
                        .append(" to java.library.path, or name the file with -D").append(PATH_PROPERTY)
                        .append("=<file>.");
            }
            if (platform.windows) {
                text.append(" lumapij.dll needs lumapi.dll, which the service's installation puts on the"
                        + " DLL search path (PATH); \"Can't find dependent libraries\" above means it is not"
                        + " there.");
            }
            return new UnsatisfiedLinkError(text.toString());
        }
    }

    private static String absolute(File file) {
        return file.getAbsoluteFile().toPath().normalize().toString();
    }
}
