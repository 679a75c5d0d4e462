import java.io.File;
import java.io.InputStream;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.TreeSet;

/**
 * What a release's lumapij.jar gives a Windows JVM, asked of its own classes in a loader of their own
 * (`java WindowsChoice.java <lumapij.jar> <empty folder> <platform>...`), for each platform named, from the
 * rows below: NativePlatform chooses that platform for os.name "Windows 10" with the row's os.arch and data
 * model; ServiceHost.wanted gives the row's answer with no property (a 64-bit JVM takes the service host
 * unasked, a 32-bit one runs the service in its own process) and takes the host with
 * lumapij.serviceHost=process; the jar's list for that folder names lumapij.dll last; and the service
 * host's files that ServiceHost puts beside lumapij from the jar are the proxy (the service library's name,
 * lumapi.dll), the helper (lumapijhost.dll) and lumapihost.exe, each as the jar holds it, the program
 * executable; a folder chosen before lumapij loads (the simulation's) is the one the host is given for
 * the service library. Exit status 1 and a message on stderr for the first problem.
 */
public final class WindowsChoice {
    /** A Windows JVM: the platform it must get, its os.arch and data model, and whether it takes the host unasked. */
    private static final class Row {
        final String platform;
        final String arch;
        final String dataModel;
        final boolean hostUnasked;

        Row(String platform, String arch, String dataModel, boolean hostUnasked) {
            this.platform = platform;
            this.arch = arch;
            this.dataModel = dataModel;
            this.hostUnasked = hostUnasked;
        }
    }

    private static final List<Row> ROWS = Arrays.asList(
            new Row("windows-x86_64", "amd64", "64", true),
            new Row("windows-x86", "x86", "32", false));

    public static void main(String[] args) throws Exception {
        Path jar = Paths.get(args[0]).toAbsolutePath();
        Path root = Paths.get(args[1]).toAbsolutePath();
        check(args.length > 2, "no platform named");
        for (String platform : Arrays.asList(args).subList(2, args.length)) {
            Row row = null;
            for (Row candidate : ROWS) {
                if (candidate.platform.equals(platform)) {
                    row = candidate;
                }
            }
            check(row != null, "no row for " + platform);
            // A fresh loader for each row: nothing of one row's classes carries into the next.
            try (URLClassLoader loader = new URLClassLoader(new URL[] {jar.toUri().toURL()}, null)) {
                choose(loader, row, root.resolve(platform).resolve("service-host"));
            }
        }
    }

    private static void choose(ClassLoader loader, Row row, Path folder) throws Exception {
        String jvm = "a " + row.dataModel + "-bit Windows JVM";
        Class<?> platformClass = Class.forName("com.Korvex.Airvane.API.NativePlatform", false, loader);
        Class<?> hostClass = Class.forName("com.Korvex.Airvane.API.ServiceHost", false, loader);
        Object platform = call(platformClass, "of", new Class<?>[] {String.class, String.class, String.class},
                null, "Windows 10", row.arch, row.dataModel);
        String id = (String) field(platformClass, "id").get(platform);
        check(row.platform.equals(id), jvm + " takes " + id + ", not " + row.platform);
        Class<?>[] wantedParameters = {platformClass, String.class};
        Object unasked = call(hostClass, "wanted", wantedParameters, null, platform, null);
        check(Boolean.valueOf(row.hostUnasked).equals(unasked),
                jvm + (row.hostUnasked ? " does not take" : " takes") + " the service host unasked");
        String process = (String) field(hostClass, "PROCESS").get(null);
        check(Boolean.TRUE.equals(call(hostClass, "wanted", wantedParameters, null, platform, process)),
                jvm + " does not take the service host with " + field(hostClass, "PROPERTY").get(null) + "="
                        + process);

        String resources = (String) call(platformClass, "resourceFolder", new Class<?>[0], platform);
        List<String> names = names(loader, resources.substring(1) + "lumapij.libraries");
        check(!names.isEmpty() && names.get(names.size() - 1).equals("lumapij.dll"),
                "the jar's " + resources + "lumapij.libraries names " + names + ", not lumapij.dll last");

        // The folder that holds the placed files: the one asked for, where it is private to this user.
        Object placed = call(hostClass, "placeFromJars", new Class<?>[] {platformClass, Path.class}, null,
                platform, folder);
        check(folder.equals(placed), "the service host's files for " + id + " went to " + placed + ", not " + folder);
        String proxy = field(hostClass, "SERVICE_LIBRARY").get(null) + ".dll";
        String helper = field(hostClass, "HELPER").get(null) + ".dll";
        TreeSet<String> want = new TreeSet<>(Arrays.asList(proxy, helper, "lumapihost.exe"));
        TreeSet<String> got = new TreeSet<>();
        for (File file : folder.toFile().listFiles()) {
            got.add(file.getName());
        }
        check(got.equals(want), "ServiceHost puts " + got + " from the jar for " + id + ", not " + want);
        String hostFolder = resources.substring(1) + field(hostClass, "FOLDER").get(null) + "/";
        for (String name : want) {
            byte[] inJar = read(loader, hostFolder + name);
            check(inJar != null && Arrays.equals(inJar, Files.readAllBytes(folder.resolve(name))),
                    name + " is not the jar's " + hostFolder + name);
        }
        check(folder.resolve("lumapihost.exe").toFile().canExecute(), hostFolder + "lumapihost.exe is not executable");

        // The simulation's folder, chosen before lumapij loads, is where the host loads the service from.
        File simulation = folder.resolveSibling("simulation").toFile();
        check(Boolean.TRUE.equals(call(hostClass, "chooseServiceFolder", new Class<?>[] {File.class}, null,
                simulation)), "the simulation's folder is refused before lumapij loads");
        Object serviceFolder = call(hostClass, "serviceFolder", new Class<?>[] {File.class}, null,
                folder.getParent().toFile());
        check(simulation.getPath().equals(serviceFolder),
                "the host would load the service from " + serviceFolder + ", not the simulation's " + simulation);
        System.out.println("WindowsChoice: " + jvm + ": " + id + ", the service host "
                + (row.hostUnasked ? "unasked" : "with " + process) + ": " + names + " and " + hostFolder + " " + want);
    }

    private static Object call(Class<?> type, String name, Class<?>[] parameters, Object self, Object... args)
            throws Exception {
        Method method = type.getDeclaredMethod(name, parameters);
        method.setAccessible(true);
        return method.invoke(self, args);
    }

    private static Field field(Class<?> type, String name) throws Exception {
        Field field = type.getDeclaredField(name);
        field.setAccessible(true);
        return field;
    }

    private static byte[] read(ClassLoader loader, String resource) throws Exception {
        try (InputStream in = loader.getResourceAsStream(resource)) {
            return in == null ? null : in.readAllBytes();
        }
    }

    private static List<String> names(ClassLoader loader, String resource) throws Exception {
        byte[] bytes = read(loader, resource);
        check(bytes != null, "the jar has no " + resource);
        List<String> names = new ArrayList<>();
        for (String line : new String(bytes, StandardCharsets.UTF_8).split("\n")) {
            if (!line.isEmpty() && !line.startsWith("#")) {
                names.add(line.trim());
            }
        }
        return names;
    }

    private static void check(boolean condition, String problem) {
        if (!condition) {
            System.err.println("WindowsChoice: " + problem);
            System.exit(1);
        }
    }
}
