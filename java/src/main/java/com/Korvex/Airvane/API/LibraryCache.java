package com.Korvex.Airvane.API;

import java.io.IOException;
import java.io.InputStream;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.Locale;

/**
 * Puts a set of native libraries from the jars into a folder of files that the operating system can load,
 * once per user and library set: {@code <cache>/<hash>/}, where the hash is that of the set's names and
 * contents, so that another release never meets this one's files.
 *
 * <p>A file already there with the right content is used as it is: it may be loaded by another JVM at
 * this moment, and Windows refuses to replace a loaded DLL. A missing or damaged file is written under a
 * temporary name in the same folder and renamed into place, so that no JVM ever loads half a file; two
 * JVMs starting at once write the same bytes and either rename wins. Where the cache folder cannot be
 * written, or is not private to this user (see {@link PrivateFolders}), the set goes to a fresh
 * temporary folder instead.
 *
 * <p>Only a private folder makes the content check mean anything: in a folder that another user can
 * write, a file checked here could be swapped before the JVM loads it.
 */
final class LibraryCache {
    /** Names the cache folder instead of the per-user default (see {@link #defaultRoot}). */
    static final String CACHE_PROPERTY = "lumapij.cache.dir";

    /** One library of the set: its file name, its bytes and whether it is a program to run. */
    static final class Entry {
        final String name;
        final byte[] content;
        final boolean executable;

        Entry(String name, byte[] content) {
            this(name, content, false);
        }

        Entry(String name, byte[] content, boolean executable) {
            if (name.isEmpty() || name.contains("/") || name.contains("\\") || name.startsWith(".")) {
                throw new IllegalArgumentException("not a plain file name: " + name);
            }
            this.name = name;
            this.content = content;
            this.executable = executable;
        }
    }

    /** Where the set went, and why not to the cache when it went elsewhere (else null). */
    static final class Placed {
        final Path folder;
        final String cacheFailure;

        Placed(Path folder, String cacheFailure) {
            this.folder = folder;
            this.cacheFailure = cacheFailure;
        }
    }

    private LibraryCache() {
    }

    /**
     * The cache folder: the system property {@value #CACHE_PROPERTY} if set; else
     * {@code %LOCALAPPDATA%\lumapij} on Windows, {@code ~/Library/Caches/lumapij} on macOS and
     * {@code $XDG_CACHE_HOME/lumapij} (default {@code ~/.cache/lumapij}) elsewhere.
     */
    static Path defaultRoot() {
        String named = System.getProperty(CACHE_PROPERTY);
        if (named != null && !named.isEmpty()) {
            return Paths.get(named).toAbsolutePath();
        }
        String home = System.getProperty("user.home", ".");
        String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
        if (os.startsWith("windows")) {
            String local = System.getenv("LOCALAPPDATA");
            return (local != null && !local.isEmpty() ? Paths.get(local) : Paths.get(home, "AppData", "Local"))
                    .resolve("lumapij");
        }
        if (os.startsWith("mac")) {
            return Paths.get(home, "Library", "Caches", "lumapij");
        }
        String xdg = System.getenv("XDG_CACHE_HOME");
        return (xdg != null && xdg.startsWith("/") ? Paths.get(xdg) : Paths.get(home, ".cache")).resolve("lumapij");
    }

    /** The hex SHA-256 of the set: each file's name, length and bytes, in order (32 digits of it). */
    static String hash(List<Entry> set) {
        MessageDigest digest = sha256();
        for (Entry entry : set) {
            digest.update(entry.name.getBytes(StandardCharsets.UTF_8));
            digest.update((byte) 0);
            digest.update(Long.toString(entry.content.length).getBytes(StandardCharsets.US_ASCII));
            digest.update((byte) 0);
            digest.update(entry.content);
        }
        return hex(digest.digest()).substring(0, 32);
    }

    /** Puts {@code set} into {@code root/<hash>/}, or into a fresh temporary folder when that fails. */
    static Placed place(Path root, List<Entry> set) throws IOException {
        String hash = hash(set);
        return fill(root.resolve(hash), set, "the cache folder", owner -> owner.make(root, true).resolve(hash));
    }

    /**
     * Puts {@code set} into {@code folder} itself (a folder of a set placed before, such as the service
     * host's beside lumapij's copy), checked as {@link #place} checks its files: every file's content,
     * owner and mode, each one that differs written again. When {@code folder} is not private to this user
     * or cannot be written, the set goes to a fresh temporary folder instead.
     */
    static Placed placeInto(Path folder, List<Entry> set) throws IOException {
        return fill(folder, set, "the folder", owner -> folder);
    }

    /** How {@link #fill} comes to the folder it fills, once it knows this user. */
    private interface FolderChoice {
        Path folder(PrivateFolders owner) throws IOException;
    }

    /**
     * Makes the folder that {@code choice} gives private to this user and puts every file of {@code set}
     * into it, checked; when that fails, into a fresh temporary folder, with why ({@code what} and
     * {@code named} name the folder in the reason).
     */
    private static Placed fill(Path named, List<Entry> set, String what, FolderChoice choice) throws IOException {
        Path folder = named;
        try {
            PrivateFolders owner = PrivateFolders.ofThisUser();
            folder = choice.folder(owner);
            owner.make(folder, false);
            for (Entry entry : set) {
                placeFile(owner, folder, entry);
            }
            return new Placed(folder, null);
        } catch (PrivateFolders.NotPrivateException e) {
            return placeInTemporaryFolder(set, e.getMessage());
        } catch (IOException | SecurityException e) {
            return placeInTemporaryFolder(set, "cannot write " + what + " " + folder + " (" + e + ")");
        }
    }

    private static Placed placeInTemporaryFolder(List<Entry> set, String reason) throws IOException {
        Path fresh;
        try {
            // Made for this process alone: only its owner can write it (the default of temporary folders).
            fresh = Files.createTempDirectory("lumapij-");
            for (Entry entry : set) {
                placeFile(null, fresh, entry);
            }
        } catch (IOException | SecurityException second) {
            throw new IOException(reason + ", nor a temporary folder (" + second + ")", second);
        }
        // Files of a loaded library cannot be deleted on Windows while it runs; elsewhere they can.
        fresh.toFile().deleteOnExit();
        for (Entry entry : set) {
            fresh.resolve(entry.name).toFile().deleteOnExit();
        }
        return new Placed(fresh, reason);
    }

    /** Reads {@code url} whole, or returns null when there is nothing there. */
    static byte[] read(URL url) throws IOException {
        InputStream opened;
        try {
            opened = url.openStream();
        } catch (java.io.FileNotFoundException | java.nio.file.NoSuchFileException e) {
            return null;
        }
        try (InputStream in = opened) {
            java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
            byte[] buffer = new byte[65536];
            for (int n; (n = in.read(buffer)) > 0;) {
                out.write(buffer, 0, n);
            }
            return out.toByteArray();
        }
    }

    /** The names listed in an index text, one a line; blank lines and lines from '#' on do not count. */
    static List<String> indexNames(byte[] index) {
        List<String> names = new ArrayList<>();
        for (String line : new String(index, StandardCharsets.UTF_8).split("\r?\n")) {
            String name = line.trim();
            if (!name.isEmpty() && !name.startsWith("#")) {
                names.add(name);
            }
        }
        return Collections.unmodifiableList(names);
    }

    /** {@code owner} null: the folder is new and this process's own, so its files are too. */
    private static void placeFile(PrivateFolders owner, Path folder, Entry entry) throws IOException {
        Path target = folder.resolve(entry.name);
        // A file that someone else could still write is no good copy, whatever it holds now.
        if (holds(target, entry) && (owner == null || owner.isPrivateFile(target))) {
            return;
        }
        Path temporary = Files.createTempFile(folder, "." + entry.name + ".", ".part");
        try {
            Files.write(temporary, entry.content);
            // Executable before it is in place, so that no one ever starts a file that cannot run.
            if (entry.executable && !temporary.toFile().setExecutable(true, true)) {
                throw new IOException("cannot make " + temporary + " executable");
            }
            try {
                Files.move(temporary, target, StandardCopyOption.ATOMIC_MOVE);
            } catch (AtomicMoveNotSupportedException e) {
                throw new IOException("the folder " + folder + " cannot rename files atomically", e);
            } catch (IOException e) {
                // Another JVM may have put the same bytes there first (Windows refuses to rename over it).
                if (!holds(target, entry)) {
                    throw e;
                }
            }
        } finally {
            Files.deleteIfExists(temporary);
        }
        if (!holds(target, entry)) {
            throw new IOException(target + " does not hold what was written to it");
        }
    }

    /** Whether {@code file} is {@code entry}'s: its bytes, and runnable when it is a program. */
    private static boolean holds(Path file, Entry entry) throws IOException {
        if (!Files.isRegularFile(file, java.nio.file.LinkOption.NOFOLLOW_LINKS)
                || Files.size(file) != entry.content.length) {
            return false;
        }
        if (entry.executable && !Files.isExecutable(file)) {
            return false;
        }
        return Arrays.equals(Files.readAllBytes(file), entry.content);
    }

    private static MessageDigest sha256() {
        try {
            return MessageDigest.getInstance("SHA-256");
        } catch (NoSuchAlgorithmException e) {
            throw new IllegalStateException("every Java runtime has SHA-256", e);
        }
    }

    private static String hex(byte[] bytes) {
        StringBuilder text = new StringBuilder(bytes.length * 2);
        for (byte b : bytes) {
            text.append(Character.forDigit((b >> 4) & 0xf, 16)).append(Character.forDigit(b & 0xf, 16));
        }
        return text.toString();
    }
}
