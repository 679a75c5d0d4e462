package com.Korvex.Airvane.API;

import java.util.Locale;

/**
 * The platform that the running JVM is, as the native library's copies in the jars are named: the jar
 * folder {@code <os>-<arch>} under {@value #RESOURCE_ROOT}, and whether the library can be loaded at all.
 */
final class NativePlatform {
    /** Where the jars keep their native libraries, one folder per platform. */
    static final String RESOURCE_ROOT = "/com/Korvex/Airvane/API/native/";

    /** e.g. {@code linux-x86_64} or {@code windows-x86}. */
    final String id;
    final boolean windows;
    /** Why no lumapij can load on this JVM whatever is tried, or null when it may. */
    final String impossible;

    private NativePlatform(String id, boolean windows, String impossible) {
        this.id = id;
        this.windows = windows;
        this.impossible = impossible;
    }

    static NativePlatform current() {
        return of(System.getProperty("os.name", ""), System.getProperty("os.arch", ""),
                System.getProperty("sun.arch.data.model", ""));
    }

    /** The platform of a JVM whose system properties os.name, os.arch and sun.arch.data.model are these. */
    static NativePlatform of(String osName, String osArch, String dataModel) {
        String name = osName.toLowerCase(Locale.ROOT);
        String os;
        if (name.startsWith("windows")) {
            os = "windows";
        } else if (name.startsWith("linux")) {
            os = "linux";
        } else if (name.startsWith("mac") || name.startsWith("darwin")) {
            os = "macos";
        } else {
            os = name.replaceAll("[^a-z0-9]+", "");
        }
        String arch = arch(osArch.toLowerCase(Locale.ROOT));
        boolean windows = os.equals("windows");
        String impossible = null;
        if (windows && (!arch.equals("x86") || dataModel.equals("64"))) {
            impossible = "this is a 64-bit Java runtime (os.arch " + osArch + ", sun.arch.data.model "
                    + (dataModel.isEmpty() ? "unknown" : dataModel) + "), and lumapij.dll is a 32-bit Windows"
                    + " DLL, which only a 32-bit Java runtime can load: run the program on a 32-bit (x86)"
                    + " Java runtime";
        }
        return new NativePlatform(os + "-" + arch, windows, impossible);
    }

    /** The folder in the jars that holds this platform's libraries. */
    String resourceFolder() {
        return RESOURCE_ROOT + id + "/";
    }

    private static String arch(String osArch) {
        switch (osArch) {
            case "x86":
            case "i386":
            case "i486":
            case "i586":
            case "i686":
                return "x86";
            case "amd64":
            case "x86_64":
            case "x86-64":
                return "x86_64";
            case "aarch64":
            case "arm64":
                return "aarch64";
            default:
                return osArch.replaceAll("[^a-z0-9_]+", "");
        }
    }
}
