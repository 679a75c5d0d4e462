package com.Korvex.Airvane.API;

import java.io.File;
import java.io.PrintStream;
import java.io.UnsupportedEncodingException;
import java.lang.reflect.Method;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;

/**
 * {@code java -jar lumapij.jar}: what lumapij finds on this machine, as plain text to paste into a support
 * request, and an exit status per cause ({@link Outcome}). {@code --help} lists the options.
 */
public final class SelfCheck {
    /** The exit statuses, one per cause; the first that applies is the status. */
    enum Outcome {
        OK(0, "lumapij loaded, and a session opened and closed (or was not asked for)"),
        USAGE(1, "an unknown option"),
        NOT_LOADED(2, "lumapij's native library did not load"),
        OTHER_VERSION(3, "the native library loaded is another version than these classes"),
        SERVICE_HOST_ENDED(4, "the service host ended or could not start (e.g. it found no service library)"),
        OPEN_FAILED(5, "eOpenApi did not succeed"),
        CLOSE_FAILED(6, "eCloseApi did not succeed");

        final int status;
        final String meaning;

        Outcome(int status, String meaning) {
            this.status = status;
            this.meaning = meaning;
        }
    }

    private static final String USAGE_TEXT = "usage: java [-D<property>=<value>...] -jar lumapij.jar [--no-session]"
            + " [--help]\n"
            + "Prints what lumapij finds on this machine: Java, the native library, the service, the registry;\n"
            + "then opens and closes one session. Paste the whole output into a support request.\n"
            + "  --no-session  do not call eOpenApi and eCloseApi (nothing is asked of the service)\n"
            + "  --help        this text\n"
            + "The properties that the program would be started with apply here too: lumapij.serviceHost,\n"
            + "lumapij.serviceLibrary, lumapij.library, lumapij.cache.dir.\n"
            + "Exit status:\n";

    private final PrintStream out;
    /** The loaded lumapij of these classes' version, or null when there is none to use. */
    private String bridgeFile;

    private SelfCheck(PrintStream out) {
        this.out = out;
    }

    /**
     * Prints the report to standard output and exits with the status of its outcome.
     *
     * @param arguments {@code --no-session}, {@code --help}
     * @throws UnsupportedEncodingException never: every JVM has UTF-8
     */
    public static void main(String[] arguments) throws UnsupportedEncodingException {
        PrintStream out = new PrintStream(System.out, true, "UTF-8");
        System.exit(run(arguments, out).status);
    }

    static Outcome run(String[] arguments, PrintStream out) {
        boolean session = true;
        for (String argument : arguments) {
            if (argument.equals("--no-session")) {
                session = false;
            } else if (argument.equals("--help") || argument.equals("-h")) {
                out.print(usage());
                return Outcome.OK;
            } else {
                out.println("lumapij self-check: unknown option " + argument);
                out.print(usage());
                return Outcome.USAGE;
            }
        }
        return new SelfCheck(out).check(session);
    }

    static String usage() {
        StringBuilder text = new StringBuilder(USAGE_TEXT);
        for (Outcome outcome : Outcome.values()) {
            text.append("  ").append(outcome.status).append("  ").append(outcome.meaning).append('\n');
        }
        return text.toString();
    }

    private Outcome check(boolean session) {
        out.println("lumapij self-check, classes version " + NativeLibrary.VERSION + ", at " + java.time.Instant.now());
        NativePlatform platform = NativePlatform.current();
        java();
        out.println("os: " + property("os.name") + " " + property("os.version") + ", architecture "
                + property("os.arch") + " (platform " + platform.id + ")");
        Outcome outcome = library();
        File bridgeFolder = bridgeFile == null ? null : new File(bridgeFile).getAbsoluteFile().getParentFile();
        service(platform, bridgeFolder);
        registry(platform);
        if (outcome == Outcome.OK && session) {
            outcome = session();
        } else if (outcome == Outcome.OK) {
            out.println("session: not opened (--no-session)");
            if (eServiceHost.isUsed()) {
                host();  // its round trip starts a host, and asks nothing of the service
            }
        } else {
            out.println("session: not opened: lumapij is not usable");
        }
        out.println("result: exit status " + outcome.status + ": " + outcome.meaning);
        return outcome;
    }

    private void java() {
        out.println("java: " + property("java.version") + " (" + property("java.vendor") + ", "
                + property("java.vm.name") + "), " + property("sun.arch.data.model") + "-bit, in "
                + property("java.home"));
        out.println("native access: " + nativeAccess());
    }

    /** Whether the classes' module may load native libraries without a warning (Java 22 and later can tell). */
    private static String nativeAccess() {
        try {
            Object module = Class.class.getMethod("getModule").invoke(SelfCheck.class);
            Method enabled;
            try {
                enabled = module.getClass().getMethod("isNativeAccessEnabled");
            } catch (NoSuchMethodException e) {
                return "nothing to enable on this Java (before 22)";
            }
            Object name = module.getClass().getMethod("getName").invoke(module);
            String flag = "--enable-native-access=" + (name == null ? "ALL-UNNAMED" : name);
            return Boolean.TRUE.equals(enabled.invoke(module)) ? "enabled (" + flag + ")"
                    : "NOT enabled: Java 24 and later warn at every start; start java with " + flag;
        } catch (ReflectiveOperationException | RuntimeException e) {
            return "nothing to enable on this Java (before 9)";
        }
    }

    private Outcome library() {
        String error;
        try {
            NativeLibrary.touch();
            error = NativeLibrary.isLoaded() ? null : NativeLibrary.error().getMessage();
        } catch (UnsatisfiedLinkError e) {
            // Another version: the class refuses to initialise, and says why.
            out.println("lumapij: NOT usable: " + e.getMessage());
            return Outcome.OTHER_VERSION;
        }
        if (error != null) {
            out.println("lumapij: NOT loaded: " + error.replace("\n", "\n  "));
            cache();
            return Outcome.NOT_LOADED;
        }
        bridgeFile = NativeLibrary.location();
        out.println("lumapij: loaded " + bridgeFile);
        out.println("  chosen by: " + NativeLibrary.chosenPlace());
        for (String place : NativeLibrary.tried()) {
            out.println("  before it: " + place);
        }
        out.println("  version: " + NativeLibrary.VERSION + ", the classes' own");
        cache();
        return Outcome.OK;
    }

    private void cache() {
        Path root = LibraryCache.defaultRoot();
        String failure = NativeLibrary.cacheFailure();
        String source = System.getProperty(LibraryCache.CACHE_PROPERTY) != null
                ? " (" + LibraryCache.CACHE_PROPERTY + ")" : "";
        if (failure != null) {
            out.println("cache folder: " + root + source + ": REFUSED: " + failure
                    + "; the libraries went to a temporary folder instead");
        } else if (NativeLibrary.location() != null && new File(NativeLibrary.location()).toPath().toAbsolutePath()
                .startsWith(root)) {
            out.println("cache folder: " + root + source + ": used, private to this user");
        } else {
            out.println("cache folder: " + root + source + ": not used (the library did not come from the jar)");
        }
    }

    private void service(NativePlatform platform, File bridgeFolder) {
        String serviceFolder = System.getProperty(ServiceHost.SERVICE_LIBRARY_PROPERTY);
        boolean host = bridgeFile != null && ServiceHost.active();
        if (bridgeFolder == null) {
            Boolean wanted = ServiceHost.wanted(platform, System.getProperty(ServiceHost.PROPERTY));
            out.println("service: " + (Boolean.TRUE.equals(wanted) ? "would run in the service host" : "would run in"
                    + " this process") + " (" + ServiceHost.PROPERTY + "=" + System.getProperty(ServiceHost.PROPERTY)
                    + ")");
        } else if (host) {
            out.println("service: in the service host process (" + (platform.serviceHostOnly
                    ? "always, on a 64-bit Windows JVM" : ServiceHost.PROPERTY + "=" + ServiceHost.PROCESS) + ")");
            out.println("  proxy: " + ServiceHost.proxyFile());
        } else {
            out.println("service: in this process (" + ServiceHost.PROPERTY + " not set)");
        }
        boolean hostLoads = host || (bridgeFolder == null
                && Boolean.TRUE.equals(ServiceHost.wanted(platform, System.getProperty(ServiceHost.PROPERTY))));
        // The host's loader runs 32-bit on Windows; a 32-bit JVM's loader too.
        boolean program32 = platform.windows && (hostLoads || platform.id.equals("windows-x86"));
        boolean windows64 = System.getenv("ProgramFiles(x86)") != null;
        List<File> first = new java.util.ArrayList<>();
        if (bridgeFolder != null) {
            first.add(bridgeFolder);
        }
        if (platform.windows && !hostLoads) {
            first.add(new File(property("java.home"), "bin"));
        }
        // lumapij.serviceLibrary is the host's; in this process Windows' own search applies.
        List<File> folders = ServiceLibrarySearch.folders(platform.windows, program32 && windows64,
                hostLoads ? serviceFolder : null, first, System.getenv());
        String fileName = platform.windows ? "lumapi.dll" : System.mapLibraryName(ServiceHost.SERVICE_LIBRARY);
        List<ServiceLibrarySearch.Place> places = ServiceLibrarySearch.search(folders, fileName);
        ServiceLibrarySearch.Place last = places.isEmpty() ? null : places.get(places.size() - 1);
        if (last != null && last.refusal == null) {
            LibraryFile library = last.library;
            List<String> missing = ServiceLibrarySearch.missing(library);
            out.println("service library: " + last.file + " (" + library.bits + "-bit " + library.machine + ")"
                    + (hostLoads && serviceFolder != null ? ", in the folder that " + ServiceHost.SERVICE_LIBRARY_PROPERTY + " names"
                            : ""));
            out.println("  exports " + (ServiceLibrarySearch.OPERATIONS.size() - missing.size()) + " of "
                    + ServiceLibrarySearch.OPERATIONS.size() + " operations"
                    + (missing.isEmpty() ? "" : "; missing: " + String.join(", ", missing)));
            String need = program32 ? "32-bit" : null;
            if (need != null && library.bits != 32) {
                out.println("  WRONG bitness: the " + (hostLoads ? "service host" : "32-bit JVM") + " needs a " + need
                        + " lumapi.dll");
            }
        } else {
            out.println("service library: NOT found (" + fileName + ")");
        }
        for (ServiceLibrarySearch.Place place : places) {
            if (place.refusal != null) {
                out.println("  tried: " + place.file + ": " + place.refusal);
            }
        }
    }

    private void registry(NativePlatform platform) {
        if (!platform.windows) {
            String file = System.getenv("WIN32EMU_REGISTRY");
            out.println("registry: none on " + property("os.name") + "; the Win32 layer reads "
                    + (file == null ? "no file (WIN32EMU_REGISTRY not set): an empty registry" : "the file " + file));
            out.println("trace library: " + traceLibrary(platform, null));
            return;
        }
        String root = System.getenv("SystemRoot");
        List<String> reg = Arrays.asList(root == null ? "reg" : root + "\\System32\\reg.exe");
        String installPath = null;
        // On 32-bit Windows there is one view only.
        int[] views = System.getenv("ProgramFiles(x86)") != null ? new int[] {32, 64} : new int[] {32};
        for (RegistryValues.Reading reading : RegistryValues.read(reg, views)) {
            String name = reading.value.key + "\\" + reading.value.name;
            if (reading.view == 32) {
                out.println("registry: " + name + " (" + (views.length == 2 ? "32-bit view, which the bridge and the"
                        + " host read" : "the one view of 32-bit Windows") + "): "
                        + (reading.data != null ? "\"" + reading.data + "\"" : reading.absence) + "; "
                        + reading.value.readBy);
                if (reading.value.name.equals("InstallPath")) {
                    installPath = reading.data;
                }
            } else if (reading.data != null) {
                out.println("  in the 64-bit view: \"" + reading.data + "\", which neither reads");
            }
        }
        out.println("trace library: " + traceLibrary(platform, installPath));
    }

    /**
     * The trace library that the service's side would load (src/trace/trace_config.cpp): from InstallPath
     * when it is absolute, else from the folder of the code that loads it: lumapij's in this process, the
     * host's (beside the proxy) in the service host, and in the 64-bit Windows set lumapij's as well.
     */
    private String traceLibrary(NativePlatform platform, String installPath) {
        String name = platform.windows ? "lumtrace.dll" : System.mapLibraryName("lumtrace");
        List<File> folders = new java.util.ArrayList<>();
        String from;
        if (installPath != null && new File(installPath).isAbsolute()) {
            folders.add(new File(installPath));
            from = "InstallPath";
        } else if (bridgeFile == null) {
            return "not looked for: lumapij is not usable";
        } else {
            File bridgeFolder = new File(bridgeFile).getAbsoluteFile().getParentFile();
            if (ServiceHost.active()) {
                folders.add(new File(ServiceHost.proxyFile()).getAbsoluteFile().getParentFile());
                from = "the host's folder" + (installPath == null ? ", InstallPath being unset" : ", InstallPath being relative");
                if (platform.serviceHostOnly) {
                    folders.add(bridgeFolder);
                }
            } else {
                folders.add(bridgeFolder);
                from = "lumapij's folder" + (installPath == null ? ", InstallPath being unset" : ", InstallPath being relative");
            }
        }
        StringBuilder none = new StringBuilder();
        for (File folder : folders) {
            File file = new File(folder, name);
            if (!file.isFile()) {
                none.append(none.length() == 0 ? "" : ", ").append(file);
                continue;
            }
            try {
                LibraryFile library = LibraryFile.read(file.toPath());
                boolean loadable = !platform.windows || library.bits == 32;
                return file + " (" + library.bits + "-bit, from " + from + ")"
                        + (loadable ? "" : ": NOT loadable: the service and the host are 32-bit");
            } catch (java.io.IOException e) {
                return file + ": unreadable (" + e.getMessage() + ")";
            }
        }
        return "none: no " + none + " (from " + from + "); nothing is traced";
    }

    private Outcome session() {
        eWirelessAPI api = new eWirelessAPI();
        int opened = api.eOpenApi();
        out.println("eOpenApi: " + opened + " (" + eStatus.describe(opened) + ")");
        if (ServiceHost.active()) {
            if (opened == eStatus.SERVICE_HOST_ENDED || opened == eStatus.SERVICE_LIBRARY_NOT_FOUND) {
                awaitEnding();
            }
            host();
        }
        if (opened != eStatus.SUCCESS) {
            return opened == eStatus.SERVICE_HOST_ENDED || opened == eStatus.SERVICE_LIBRARY_NOT_FOUND
                    ? Outcome.SERVICE_HOST_ENDED : Outcome.OPEN_FAILED;
        }
        int closed = api.eCloseApi();
        out.println("eCloseApi: " + closed + " (" + eStatus.describe(closed) + ")");
        return closed == eStatus.SUCCESS ? Outcome.OK : Outcome.CLOSE_FAILED;
    }

    /** The service host: its program, its process and when it started, one round trip, the last end. */
    private void host() {
        long roundTrip = eServiceHost.roundTripMicros();
        out.println("  host program: " + eServiceHost.program());
        long pid = eServiceHost.processId();
        out.println("  host process: " + (pid != 0 ? pid + ", started "
                + java.time.Instant.ofEpochMilli(eServiceHost.startTime()) : "none running (" + eServiceHost.state() + ")"));
        out.println("  round trip: " + (roundTrip >= 0 ? roundTrip + " \u00b5s" : "none: no host was reached"));
        if (eServiceHost.lastExitCode() != Integer.MIN_VALUE) {
            out.println("  last host ended: exit code " + eServiceHost.lastExitCode() + ": " + eServiceHost.lastEndReason());
        }
    }

    /** The proxy tells a host's end from a thread of its own: give it (the first in this JVM) a few seconds to arrive. */
    private static void awaitEnding() {
        long deadline = System.nanoTime() + 5_000_000_000L;
        while (ServiceHost.lastExitCode() == Integer.MIN_VALUE && System.nanoTime() < deadline) {
            try {
                Thread.sleep(20);
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    private static String property(String name) {
        String value = System.getProperty(name);
        return value == null ? "unknown" : value;
    }
}
