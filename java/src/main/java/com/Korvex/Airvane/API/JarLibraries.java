package com.Korvex.Airvane.API;

import java.io.IOException;
import java.nio.file.Path;
import java.util.List;

/**
 * The native libraries that a jar of lumapij's carries, put where the operating system can load them.
 * For lumapij's own jars (the simulation's uses it); an application has no need of it.
 *
 * <p>A jar keeps its libraries in {@code com/Korvex/Airvane/API/native/<os>-<arch>/} with a list of its
 * own there, one file name a line, the ones needed first; lists of different jars have different names,
 * so that a jar merged from several keeps them all.
 */
public final class JarLibraries {
    private JarLibraries() {
    }

    /**
     * Puts the files that the list {@code listName} names for this platform into a cache folder of their
     * own, private to this user, and returns them in the listed order.
     *
     * @param loader the class loader whose path holds the jar (null: the system class loader)
     * @param listName the file name of the list, for example {@code lumapij-simulation.libraries}
     * @return the files, in the listed order; empty when no jar on the path has that list for this platform
     * @throws IOException when the list or a file it names cannot be read, or no folder can be written
     */
    public static List<Path> unpack(ClassLoader loader, String listName) throws IOException {
        return NativeLibrary.unpack(loader, listName);
    }

    /**
     * Where the service host loads the service library from, when lumapij has not been loaded yet: the
     * simulation's folder, whose simulated service only the 32-bit host can load on a 64-bit Windows JVM.
     * It takes the place of the system property {@code lumapij.serviceLibrary} for this JVM.
     *
     * @param folder the folder that holds the service library for the host
     * @return true when the host will load it from {@code folder}: lumapij is not loaded yet, or was
     *         loaded with that folder; false when lumapij is loaded already with another one
     */
    public static boolean serviceFolderBeforeLoad(java.io.File folder) {
        return ServiceHost.chooseServiceFolder(folder);
    }

    /**
     * The platform folder's name for this JVM, as the jars name it.
     *
     * @return for example {@code linux-x86_64}, {@code windows-x86} or {@code windows-x86_64}
     */
    public static String platform() {
        return NativePlatform.current().id;
    }
}
