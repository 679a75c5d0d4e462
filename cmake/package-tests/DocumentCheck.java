import java.io.BufferedInputStream;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import java.util.zip.GZIPInputStream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipInputStream;

/**
 * Reads every document (.md) of the Windows zip, the Linux archive and the Maven layout, and fails on
 * anything a document points at that its archive does not hold: a relative link, a relative path in
 * code (also one inside a jar of the archive), a file that a command of a code block names. Commands run
 * in the archive's top folder; links and paths resolve against the document's folder, then the top.
 * Placeholders ({@code <version>}), absolute paths, the user's folders ({@code %LOCALAPPDATA%}, {@code ~}),
 * Windows paths in prose (registry keys, the user's folders), URLs and the user's own files (a bare name
 * that is not lumapij's) are not the archive's, and are not checked.
 *
 * <p>Usage: {@code java DocumentCheck.java RELEASE}: prints one line per finding, and the count.
 */
public class DocumentCheck {
    private static final Pattern LINK = Pattern.compile("\\]\\(([^)\\s]+)\\)");
    private static final Pattern CODE = Pattern.compile("`([^`\\n]+)`");
    private static final Pattern FILE_LIKE = Pattern.compile(".*\\.(jar|java|md|sh|h|cpp|dll|so|exe|zip|gz|xml|scenario|html|txt|bat|cmd)$");
    private static final Pattern COMMAND = Pattern.compile("^\\s*(\\$ |> )?(java|javac|sh|bash|mvn|\\./|scripts/|build/)(\\s|\\S*\\s).*");

    /** One archive: its files (paths from its top folder, folders with a trailing slash) and documents. */
    static final class Archive {
        final String name;
        final Set<String> files = new TreeSet<>();
        final Map<String, String> documents = new TreeMap<>();

        Archive(String name) {
            this.name = name;
        }

        boolean holds(String path) {
            String normal = normalize(path);
            if (normal == null) {
                return false;
            }
            return normal.isEmpty() || files.contains(normal) || files.contains(normal + "/")
                    || (normal.endsWith("/") && files.contains(normal));
        }
    }

    public static void main(String[] arguments) throws IOException {
        Path release = Paths.get(arguments[0]);
        List<Archive> archives = new ArrayList<>();
        try (Stream<Path> list = Files.list(release)) {
            for (Path file : (Iterable<Path>) list.sorted()::iterator) {
                String name = file.getFileName().toString();
                if (name.endsWith("-windows.zip")) {
                    archives.add(readZip(name, Files.newInputStream(file), true));
                } else if (name.endsWith("-Linux.tar.gz")) {
                    archives.add(readTar(name, new GZIPInputStream(Files.newInputStream(file))));
                }
            }
        }
        archives.add(readFolder("maven/", release.resolve("maven")));
        int findings = 0;
        for (Archive archive : archives) {
            if (archive.documents.isEmpty() && !archive.name.equals("maven/")) {
                System.out.println(archive.name + ": holds no document");
                findings++;
            }
            for (Map.Entry<String, String> document : archive.documents.entrySet()) {
                for (String finding : check(archive, document.getKey(), document.getValue())) {
                    System.out.println(archive.name + ": " + document.getKey() + ": " + finding);
                    findings++;
                }
            }
        }
        System.out.println("document-check: " + archives.size() + " archives, " + findings + " findings");
        System.exit(findings == 0 ? 0 : 1);
    }

    static List<String> check(Archive archive, String document, String text) {
        List<String> findings = new ArrayList<>();
        String folder = document.contains("/") ? document.substring(0, document.lastIndexOf('/') + 1) : "";
        int lineNumber = 0;
        boolean fenced = false;
        for (String line : text.split("\n", -1)) {
            lineNumber++;
            String where = "line " + lineNumber + ": ";
            if (line.trim().startsWith("```")) {
                fenced = !fenced;
                continue;
            }
            if (fenced) {
                if (COMMAND.matcher(line).matches()) {
                    for (String word : line.trim().split("\\s+")) {
                        commandWord(archive, folder, word, where, findings);
                    }
                }
                continue;
            }
            Matcher link = LINK.matcher(line);
            while (link.find()) {
                String target = link.group(1);
                if (target.matches("^[a-z]+:.*") || target.startsWith("#")) {
                    continue;
                }
                target = target.replaceFirst("#.*", "");
                if (!archive.holds(folder + target) && !archive.holds(target)) {
                    findings.add(where + "the link " + target + " leads to nothing in the archive");
                }
            }
            Matcher code = CODE.matcher(line);
            while (code.find()) {
                String span = code.group(1).trim();
                if (COMMAND.matcher(span + " ").matches()) {
                    for (String word : span.split("\\s+")) {
                        commandWord(archive, folder, word, where, findings);
                    }
                } else if (!span.contains(" ")) {
                    path(archive, folder, span, false, where, findings);
                }
            }
        }
        return findings;
    }

    private static void commandWord(Archive archive, String folder, String word, String where, List<String> findings) {
        if (word.startsWith("-") && word.contains("=")) {
            word = word.substring(word.indexOf('=') + 1);
        }
        for (String part : word.split("[;:]")) {
            if (!part.isEmpty() && (part.contains("/") || part.contains("\\") || FILE_LIKE.matcher(part).matches())) {
                path(archive, folder, part, true, where, findings);
            }
        }
    }

    /** A path in code: checked when relative and of the archive; {@code named} when a command names it. */
    private static void path(Archive archive, String folder, String path, boolean named, String where,
            List<String> findings) {
        if (!named && path.contains("\\")) {
            return;  // in prose, a Windows path of the user's machine or a registry key
        }
        path = path.replaceAll("[,.;:)]+$", "").replace('\\', '/');
        if (path.isEmpty() || path.matches(".*[<>*{}\\[\\]%$~?=|\"'@(].*") || path.startsWith("/")
                || path.matches("^[A-Za-z]:.*") || path.matches("^[a-z]+:.*") || path.startsWith("-")) {
            return;
        }
        // A bare name is the user's own file (myapp.jar, field.scenario) unless it is one of lumapij's.
        if (!path.contains("/") && !(named && path.startsWith("lumapij"))) {
            return;
        }
        if (path.startsWith("./")) {
            path = path.substring(2);
        }
        if (archive.holds(folder + path) || archive.holds(path) || inJar(archive, path)) {
            return;
        }
        findings.add(where + (named ? "a command names " : "the path ") + path + ", which the archive does not hold");
    }

    private static boolean inJar(Archive archive, String path) {
        return archive.files.contains("!/" + path) || archive.files.contains("!/" + path + "/");
    }

    private static String normalize(String path) {
        Path normal = Paths.get("/" + path).normalize();
        String text = normal.toString().substring(1);
        if (path.endsWith("/") && !text.isEmpty()) {
            text += "/";
        }
        return text;
    }

    private static void add(Archive archive, String name, byte[] content, boolean inner) throws IOException {
        String path = inner ? "!/" + name : name;
        archive.files.add(path);
        for (int slash = path.indexOf('/', inner ? 2 : 0); slash > 0; slash = path.indexOf('/', slash + 1)) {
            archive.files.add(path.substring(0, slash + 1));
        }
        if (inner || name.endsWith("/")) {
            return;
        }
        if (name.endsWith(".md")) {
            archive.documents.put(name, new String(content, StandardCharsets.UTF_8));
        } else if (name.endsWith(".jar")) {
            try (ZipInputStream jar = new ZipInputStream(new ByteArrayInputStream(content))) {
                for (ZipEntry entry; (entry = jar.getNextEntry()) != null; ) {
                    add(archive, entry.getName(), new byte[0], true);
                }
            }
        }
    }

    /** The archive's paths from inside its one top folder. */
    private static String top(String name) {
        int slash = name.indexOf('/');
        return slash < 0 ? "" : name.substring(slash + 1);
    }

    static Archive readZip(String name, InputStream in, boolean topFolder) throws IOException {
        Archive archive = new Archive(name);
        try (ZipInputStream zip = new ZipInputStream(new BufferedInputStream(in))) {
            for (ZipEntry entry; (entry = zip.getNextEntry()) != null; ) {
                String path = topFolder ? top(entry.getName()) : entry.getName();
                if (!path.isEmpty()) {
                    add(archive, path, zip.readAllBytes(), false);
                }
            }
        }
        return archive;
    }

    static Archive readTar(String name, InputStream in) throws IOException {
        Archive archive = new Archive(name);
        try (InputStream tar = new BufferedInputStream(in)) {
            byte[] header = new byte[512];
            while (tar.readNBytes(header, 0, 512) == 512 && header[0] != 0) {
                String file = field(header, 0, 100);
                String prefix = field(header, 345, 155);
                if (!prefix.isEmpty()) {
                    file = prefix + "/" + file;
                }
                long size = Long.parseLong(field(header, 124, 12).trim().isEmpty() ? "0" : field(header, 124, 12).trim(), 8);
                byte[] content = tar.readNBytes((int) size);
                tar.skipNBytes((512 - size % 512) % 512);
                char type = (char) header[156];
                if (type == 'L') {  // a GNU long name: the next entry's name
                    byte[] next = new byte[512];
                    tar.readNBytes(next, 0, 512);
                    long nextSize = Long.parseLong(field(next, 124, 12).trim(), 8);
                    byte[] nextContent = tar.readNBytes((int) nextSize);
                    tar.skipNBytes((512 - nextSize % 512) % 512);
                    file = new String(content, StandardCharsets.UTF_8).replace("\0", "");
                    content = nextContent;
                    type = (char) next[156];
                }
                String path = top(file);
                if (type == '5' && !path.isEmpty() && !path.endsWith("/")) {
                    path += "/";
                }
                if (!path.isEmpty() && (type == '0' || type == '\0' || type == '5')) {
                    add(archive, path, content, false);
                }
            }
        }
        return archive;
    }

    private static String field(byte[] header, int offset, int length) {
        int end = offset;
        while (end < offset + length && header[end] != 0) {
            end++;
        }
        return new String(header, offset, end - offset, StandardCharsets.UTF_8);
    }

    static Archive readFolder(String name, Path folder) throws IOException {
        Archive archive = new Archive(name);
        try (Stream<Path> files = Files.walk(folder)) {
            for (Path file : (Iterable<Path>) files.filter(Files::isRegularFile)::iterator) {
                add(archive, folder.relativize(file).toString().replace('\\', '/'), Files.readAllBytes(file), false);
            }
        }
        return archive;
    }
}
