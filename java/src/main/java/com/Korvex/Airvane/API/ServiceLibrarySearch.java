package com.Korvex.Airvane.API;

import java.io.File;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * Where the service library is looked for, as the platform's loader or the service host looks (see the
 * service host's document, "How the host finds the service library"), and what the first file found is:
 * its bitness and which of the service's operations it exports. For the self-check.
 */
final class ServiceLibrarySearch {
    /** The service's operations, as the bridge binds them (eGetNetworkCapabilities is looked up when called). */
    static final List<String> OPERATIONS = Collections.unmodifiableList(Arrays.asList(
            "eOpenApi", "eCloseApi", "eFreeEventMemory", "eCloseInterface", "eDisableTransmitter",
            "eEnableTransmitter", "eGetBatteryMode", "eGetBatteryStrength", "eGetNetworkSpecific",
            "eGetNetworkStatus", "eGetRFModemStatistics", "eGetRFModemStatus", "eGetSignalQuality",
            "eGetSignalStrength", "eResetStatistics", "eResumeInterface", "eSendRedialMessage",
            "eSetActiveInterface", "eSuspendInterface", "eSetBatteryMode", "eGetConnectionInfo", "eLogoff",
            "eShutdown", "eGetActiveInterface", "eGetAllInterfaceHandles", "eGetStatistics", "eOpenInterface",
            "eUseAdapter", "eAuthenticate", "eChangePassword", "eLogon", "eGetConnectionNames",
            "eGetInterfaceNames", "eGetNetworkCapabilities"));
    /** The proxy's own export: a file that has it is the service host's proxy, never the service. */
    static final String PROXY_EXPORT = "lumapihost_state";

    /** One place looked at, and what it held. */
    static final class Place {
        final Path file;
        /** Null when the file is the service library; else why it is not (no such file, the proxy...). */
        final String refusal;
        final LibraryFile library;

        Place(Path file, String refusal, LibraryFile library) {
            this.file = file;
            this.refusal = refusal;
            this.library = library;
        }
    }

    private ServiceLibrarySearch() {
    }

    /**
     * The folders looked in, in order: the one folder {@code serviceFolder} when given (the property
     * lumapij.serviceLibrary: the only place then); else, on Windows, the system folder (for a 32-bit
     * program on 64-bit Windows: SysWOW64), the Windows folder and the absolute PATH entries; elsewhere the
     * absolute LD_LIBRARY_PATH entries (a relative one names the current folder's, which the host never
     * searches). {@code firstFolders} come before them: the folder of the loaded bridge,
     * where the development builds and the jar's copy keep a service library, and for the JVM's own process
     * on Windows the Java program's folder, which Windows searches first.
     */
    static List<File> folders(boolean windows, boolean program32OnWindows64, String serviceFolder,
            List<File> firstFolders, Map<String, String> environment) {
        Set<File> folders = new LinkedHashSet<>();
        if (serviceFolder != null && !serviceFolder.isEmpty()) {
            folders.add(new File(serviceFolder));
            return new ArrayList<>(folders);
        }
        folders.addAll(firstFolders);
        if (windows) {
            String root = environment.get("SystemRoot");
            if (root == null) {
                root = environment.get("windir");
            }
            if (root != null) {
                folders.add(new File(root, program32OnWindows64 ? "SysWOW64" : "System32"));
                folders.add(new File(root));
            }
            addEntries(folders, environment.get("PATH") != null ? environment.get("PATH") : environment.get("Path"),
                    ';');
        } else {
            addEntries(folders, environment.get("LD_LIBRARY_PATH"), ':');
        }
        return new ArrayList<>(folders);
    }

    private static void addEntries(Set<File> folders, String list, char separator) {
        if (list == null) {
            return;
        }
        for (String entry : list.split(java.util.regex.Pattern.quote(String.valueOf(separator)))) {
            String folder = entry.trim();
            if (folder.startsWith("/") || folder.startsWith("\\\\") || folder.matches("^[A-Za-z]:[\\\\/].*")) {
                folders.add(new File(folder));
            }
        }
    }

    /**
     * Looks at {@code fileName} in each folder until one holds the service library; returns every place
     * looked at, the found one last (its {@link Place#refusal} null).
     */
    static List<Place> search(List<File> folders, String fileName) {
        List<Place> places = new ArrayList<>();
        for (File folder : folders) {
            Path file = new File(folder, fileName).toPath().toAbsolutePath().normalize();
            if (!file.toFile().isFile()) {
                places.add(new Place(file, "no such file", null));
                continue;
            }
            LibraryFile library;
            try {
                library = LibraryFile.read(file);
            } catch (IOException e) {
                places.add(new Place(file, "unreadable: " + e.getMessage(), null));
                continue;
            }
            if (library.exports.contains(PROXY_EXPORT)) {
                places.add(new Place(file, "the service host's proxy, not the service", library));
                continue;
            }
            places.add(new Place(file, null, library));
            break;
        }
        return places;
    }

    /** The operations that {@code library} does not export, in the order of {@link #OPERATIONS}. */
    static List<String> missing(LibraryFile library) {
        List<String> missing = new ArrayList<>();
        for (String operation : OPERATIONS) {
            if (!library.exports.contains(operation)) {
                missing.add(operation);
            }
        }
        return missing;
    }
}
