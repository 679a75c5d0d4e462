package com.Korvex.Airvane.API;

import java.io.File;

/**
 * Loads the native library once, when {@link eWirelessAPI} is initialised, and remembers the outcome.
 *
 * <p>The system property {@value #PATH_PROPERTY}, when set, names the library file to load; otherwise the
 * library {@value #NAME} is looked up on {@code java.library.path}. A failure is kept rather than thrown,
 * so that the value classes and the listener dispatch stay usable without the library; the natives then
 * throw {@link UnsatisfiedLinkError} when called.
 */
final class NativeLibrary {
    static final String NAME = "lumapij";
    static final String PATH_PROPERTY = "lumapij.library";

    private static final String location;
    private static final UnsatisfiedLinkError error;

    static {
        String path = System.getProperty(PATH_PROPERTY);
        boolean named = path != null && !path.isEmpty();
        String where = named ? absolute(new File(path)) : findOnLibraryPath();
        UnsatisfiedLinkError failure = null;
        try {
            if (named) {
                System.load(where);
            } else {
                System.loadLibrary(NAME);
            }
        } catch (UnsatisfiedLinkError | SecurityException e) {
            failure = asLinkError(e);
        }
        location = where;
        error = failure;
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

    private static UnsatisfiedLinkError asLinkError(Throwable e) {
        if (e instanceof UnsatisfiedLinkError) {
            return (UnsatisfiedLinkError) e;
        }
        UnsatisfiedLinkError wrapped = new UnsatisfiedLinkError("cannot load " + NAME + ": " + e);
        wrapped.initCause(e);
        return wrapped;
    }

    private static String absolute(File file) {
        return file.getAbsoluteFile().toPath().normalize().toString();
    }

    /** The file that System.loadLibrary finds first, or just its file name when no folder holds it. */
    private static String findOnLibraryPath() {
        String fileName = System.mapLibraryName(NAME);
        String searchPath = System.getProperty("java.library.path", "");
        for (String folder : searchPath.split(File.pathSeparator)) {
            if (folder.isEmpty()) {
                continue;
            }
            File candidate = new File(folder, fileName);
            if (candidate.isFile()) {
                return absolute(candidate);
            }
        }
        return fileName;
    }
}
