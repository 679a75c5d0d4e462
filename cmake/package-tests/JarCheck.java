import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Enumeration;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;

/**
 * Checks a packaged jar in the JVM that runs it (`java JarCheck.java <jar> [<class> [<jar it needs>...]]`):
 * every class loads and initialises, every class is Java 8 byte code, every top-level class has its source
 * beside it; then prints the JNI short names of the natives of <class> (default
 * com.Korvex.Airvane.API.eWirelessAPI), one a line. Exit status 1 and a message on stderr for the first
 * problem.
 */
public final class JarCheck {
    private static final int JAVA_8 = 52;

    public static void main(String[] args) throws Exception {
        Path jar = Paths.get(args[0]).toAbsolutePath();
        String nativesOf = args.length > 1 ? args[1] : "com.Korvex.Airvane.API.eWirelessAPI";
        List<String> classes = new ArrayList<>();
        Set<String> sources = new TreeSet<>();
        try (JarFile file = new JarFile(jar.toFile())) {
            for (Enumeration<JarEntry> entries = file.entries(); entries.hasMoreElements();) {
                JarEntry entry = entries.nextElement();
                String name = entry.getName();
                if (name.endsWith(".java")) {
                    sources.add(name.substring(0, name.length() - ".java".length()));
                } else if (name.endsWith(".class")) {
                    classes.add(name.substring(0, name.length() - ".class".length()));
                    int major = majorVersion(file, entry);
                    if (major != JAVA_8) {
                        fail(name + " is class file version " + major + ", not " + JAVA_8 + " (Java 8)");
                    }
                }
            }
        }
        if (classes.isEmpty()) {
            fail(jar + " holds no class");
        }
        List<URL> path = new ArrayList<>();
        path.add(jar.toUri().toURL());
        for (int i = 2; i < args.length; i++) {
            path.add(Paths.get(args[i]).toAbsolutePath().toUri().toURL());
        }
        try (URLClassLoader loader = new URLClassLoader(path.toArray(new URL[0]), null)) {
            for (String name : classes) {
                if (!name.contains("$") && !sources.contains(name)) {
                    fail(name + ".class has no " + name + ".java beside it");
                }
                Class.forName(name.replace('/', '.'), true, loader);  // loaded, linked and initialised
            }
            Set<String> natives = new TreeSet<>();
            for (Method method : Class.forName(nativesOf, false, loader).getDeclaredMethods()) {
                if (Modifier.isNative(method.getModifiers())) {
                    natives.add("Java_" + nativesOf.replace('.', '_') + "_" + method.getName());
                }
            }
            for (String name : natives) {
                System.out.println(name);
            }
        }
    }

    private static int majorVersion(JarFile file, JarEntry entry) throws IOException {
        try (InputStream in = file.getInputStream(entry)) {
            byte[] head = in.readNBytes(8);
            return (head[6] & 0xFF) << 8 | (head[7] & 0xFF);
        }
    }

    private static void fail(String message) {
        System.err.println("JarCheck: " + message);
        System.exit(1);
    }
}
