package com.Korvex.Airvane.API;

import java.util.Locale;

/**
 * The platform that the running JVM is, as the native library's copies in the jars are named: the jar
 * folder {@code <os>-<arch>} under {@value #RESOURCE_ROOT}, and whether the library can be loaded at all.
 */
final class NativePlatform {
    /** Where the jars keep their native libraries, one folder per platform. */
    static final String RESOURCE_ROOT = "/com/Korvex/Airvane/API/native/";
    /**
     * The platform of a 64-bit Windows JVM. Its lumapij.dll is 64-bit, and the service library it serves is
     * 32-bit, which no 64-bit process can load: it reaches the service through the service host only.
     */
    static final String WINDOWS_64 = "windows-x86_64";

    /** e.g. {@code linux-x86_64} or {@code windows-x86}. */
    final String id;
    final boolean windows;
    /** Why no lumapij can load on this JVM whatever is tried, or null when it may. */
    final String impossible;
    /** The Java runtime to run instead, when {@link #impossible}. */
    final String whatToRun;
    /** Whether the service runs in the service host process whatever is asked ({@link #WINDOWS_64}). */
    final boolean serviceHostOnly;

    private NativePlatform(String id, boolean windows, String impossible, String whatToRun) {
        this.id = id;
        this.windows = windows;
        this.impossible = impossible;
        this.whatToRun = whatToRun;
        this.serviceHostOnly = id.equals(WINDOWS_64);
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
        if (windows && arch.equals("x86") && dataModel.equals("64")) {
            arch = "x86_64";  // a 64-bit JVM that names its architecture x86 still runs 64-bit code
        }
        String impossible = null;
        String whatToRun = null;
        if (windows && !arch.equals("x86") && !arch.equals("x86_64")) {
            impossible = "this Java runtime runs " + arch + " code (os.arch " + osArch + ", sun.arch.data.model "
                    + (dataModel.isEmpty() ? "unknown" : dataModel) + "), and lumapij.dll is built for 32-bit"
                    + " (x86) and 64-bit (x86_64) Java runtimes only";
            whatToRun = "start the program with an x86 or x86_64 Java runtime, which Windows runs on this machine too";
        }
        return new NativePlatform(os + "-" + arch, windows, impossible, whatToRun);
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
