package com.Korvex.Airvane.API;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;
import java.util.logging.Level;
import java.util.logging.Logger;

/**
 * Loads the native library once, when {@link eWirelessAPI} is initialised, and remembers the outcome.
 *
 * <p>Places, in this order:
 * <ol>
 * <li>the file that the system property {@value #PATH_PROPERTY} names; when it is set, no other place is
 * tried, so that the file a program asks for is the one it gets;</li>
 * <li>{@code lumapij} on {@code java.library.path};</li>
 * <li>the copy in the jars, {@code /com/Korvex/Airvane/API/native/<os>-<arch>/}: the files listed there in
 * {@value #INDEX} (by every jar on the class path that has one, the libraries that lumapij needs before
 * it) are put into the per-user cache folder (see {@link LibraryCache}) and lumapij is loaded from
 * there; the libraries find each other in their own folder.</li>
 * </ol>
 * In the service-host mode ({@link ServiceHost}) the proxy of the service library is loaded from the
 * {@code service-host} folder beside the chosen file first.
 * A failure is kept rather than thrown, so that the value classes and the listener dispatch stay usable
 * without the library; the natives then throw {@link UnsatisfiedLinkError} when called. Its message names
 * every place tried, why each one failed, and what to do; it is also logged (logger
 * {@code com.Korvex.Airvane.API}, level WARNING).
 */
final class NativeLibrary {
    static final String NAME = "lumapij";
    static final String PATH_PROPERTY = "lumapij.library";
    /** The list of a jar's libraries in its platform folder. */
    static final String INDEX = "libraries.txt";

    private static final Logger logger = Logger.getLogger("com.Korvex.Airvane.API");

    private static final String location;
    private static final UnsatisfiedLinkError error;

    static {
        Attempt attempt = new Attempt(NativePlatform.current());
        attempt.run();
        location = attempt.location;
        error = attempt.failure();
        if (error != null) {
            logger.log(Level.WARNING, error.getMessage());
        } else if (attempt.brokenFiles > 0) {
            logger.log(Level.WARNING, "lumapij loaded from " + location + " after these failed: "
                    + String.join("; ", attempt.failures));
        }
    }

    private NativeLibrary() {
    }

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
        /** How many files were found that did not load. */
        int brokenFiles;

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
            if (!tryLibraryPath()) {
                tryJars();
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
            String place = "the jars' copy (" + folder + fileName + ")";
            List<LibraryCache.Entry> set;
            try {
                set = jarSet(folder);
            } catch (IOException | SecurityException | IllegalArgumentException e) {
                failures.add(place + ": cannot read it from the class path (" + e + ")");
                return false;
            }
            if (set == null) {
                failures.add(place + ": no jar on the class path carries lumapij for " + platform.id);
                return false;
            }
            Path placed;
            try {
                LibraryCache.Placed result = LibraryCache.place(LibraryCache.defaultRoot(), set);
                if (result.cacheFailure != null) {
                    logger.log(Level.WARNING, "lumapij's libraries go to " + result.folder + ": " + result.cacheFailure);
                }
                placed = result.folder;
            } catch (IOException | SecurityException e) {
                failures.add(place + ": cannot write its files to a folder (" + e.getMessage() + ")");
                return false;
            }
            return tryLoad(place, placed.resolve(fileName).toString());
        }

        /** The libraries that the jars list for this platform, lumapij last; null when none carries lumapij. */
        private List<LibraryCache.Entry> jarSet(String folder) throws IOException {
            ClassLoader loader = NativeLibrary.class.getClassLoader();
            if (loader == null) {
                loader = ClassLoader.getSystemClassLoader();
            }
            Set<String> names = new LinkedHashSet<>();
            for (Enumeration<URL> indexes = loader.getResources(folder.substring(1) + INDEX);
                    indexes.hasMoreElements();) {
                try (InputStream in = indexes.nextElement().openStream()) {
                    names.addAll(LibraryCache.indexNames(readAll(in)));
                }
            }
            if (!names.remove(fileName)) {
                return null;
            }
            names.add(fileName);  // after everything it may need
            List<LibraryCache.Entry> set = new ArrayList<>();
            for (String name : names) {
                byte[] content = LibraryCache.readResource(NativeLibrary.class, folder + name);
                if (content == null) {
                    throw new IOException("the jars list " + name + " but none holds " + folder + name);
                }
                set.add(new LibraryCache.Entry(name, content));
            }
            return set;
        }

        private boolean tryLoad(String place, String file) {
            noteLocation(file);
            // The service-host mode: the proxy of the service library first, so that lumapij binds to it.
            String serviceHost = ServiceHost.beforeBridge(platform, file);
            if (serviceHost != null) {
                failures.add(place + ": " + serviceHost);
                brokenFiles++;
                return false;
            }
            try {
                System.load(file);
                location = file;
                loaded = true;
                return true;
            } catch (UnsatisfiedLinkError | SecurityException e) {
                failures.add(place + ": " + file + " did not load (" + e.getMessage() + ")");
                brokenFiles++;
                return false;
            }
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
                text.append("start the program with a 32-bit Java runtime for Windows (x86).");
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

    private static byte[] readAll(InputStream in) throws IOException {
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[8192];
        for (int n; (n = in.read(buffer)) > 0;) {
            out.write(buffer, 0, n);
        }
        return out.toByteArray();
    }

    private static String absolute(File file) {
        return file.getAbsoluteFile().toPath().normalize().toString();
    }
}
