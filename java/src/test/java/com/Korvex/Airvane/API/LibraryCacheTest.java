package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.LinkOption;
import java.nio.file.attribute.BasicFileAttributes;
import java.nio.file.attribute.PosixFilePermissions;
import java.nio.file.attribute.UserPrincipal;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.CyclicBarrier;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;
import java.util.stream.Stream;

import org.junit.jupiter.api.Assumptions;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** How a library set goes from the jars into the cache folder: once, whole, and never over a good file. */
class LibraryCacheTest {
    @TempDir
    Path root;

    private static LibraryCache.Entry entry(String name, String content) {
        return new LibraryCache.Entry(name, content.getBytes(StandardCharsets.UTF_8));
    }

    private static final List<LibraryCache.Entry> SET =
            Arrays.asList(entry("libdep.so", "the dependency"), entry("libmain.so", "the main library"));

    private static List<String> namesIn(Path folder) throws IOException {
        try (Stream<Path> files = Files.list(folder)) {
            return files.map(path -> path.getFileName().toString()).sorted().collect(Collectors.toList());
        }
    }

    private static void assertHoldsSet(Path folder) throws IOException {
        assertEquals(Arrays.asList("libdep.so", "libmain.so"), namesIn(folder), "the folder holds just the set");
        for (LibraryCache.Entry e : SET) {
            assertArrayEquals(e.content, Files.readAllBytes(folder.resolve(e.name)), e.name);
        }
    }

    @Test
    void placesTheSetIntoAFolderNamedByItsHash() throws IOException {
        LibraryCache.Placed placed = LibraryCache.place(root, SET);
        assertNull(placed.cacheFailure);
        assertEquals(root.resolve(LibraryCache.hash(SET)), placed.folder);
        assertHoldsSet(placed.folder);
        assertEquals(Arrays.asList(LibraryCache.hash(SET)), namesIn(root));
    }

    @Test
    void theHashChangesWithAnyNameOrByteOfTheSet() {
        String hash = LibraryCache.hash(SET);
        assertEquals(32, hash.length());
        List<List<LibraryCache.Entry>> others = Arrays.asList(
                Arrays.asList(entry("libdep.so", "the dependencY"), SET.get(1)),
                Arrays.asList(entry("libdep2.so", "the dependency"), SET.get(1)),
                Arrays.asList(SET.get(1), SET.get(0)),
                // The same bytes cut between two files otherwise.
                Arrays.asList(entry("libdep.so", "the dependency the"), entry("libmain.so", " main library")),
                Arrays.asList(SET.get(0)));
        for (List<LibraryCache.Entry> other : others) {
            assertNotEquals(hash, LibraryCache.hash(other));
        }
    }

    @Test
    void aGoodFileAlreadyThereIsLeftAsItIs() throws IOException {
        Path folder = LibraryCache.place(root, SET).folder;
        Path main = folder.resolve("libmain.so");
        Object before = Files.readAttributes(main, BasicFileAttributes.class).fileKey();
        assertNotNull(before, "this file system has no file keys to tell files apart");
        LibraryCache.place(root, SET);
        assertEquals(before, Files.readAttributes(main, BasicFileAttributes.class).fileKey(),
                "a second placing replaced a file that another JVM may have loaded");
    }

    @ParameterizedTest(name = "a {0} file is replaced")
    @ValueSource(strings = {"truncated", "overwritten", "missing"})
    void aDamagedOrMissingFileIsWrittenAgain(String damage) throws IOException {
        Path folder = LibraryCache.place(root, SET).folder;
        Path main = folder.resolve("libmain.so");
        switch (damage) {
            case "truncated":
                Files.write(main, "the main".getBytes(StandardCharsets.UTF_8));
                break;
            case "overwritten":
                Files.write(main, "the MAIN library".getBytes(StandardCharsets.UTF_8));
                break;
            default:
                Files.delete(main);
        }
        assertEquals(folder, LibraryCache.place(root, SET).folder);
        assertHoldsSet(folder);
    }

    @Test
    void anUnwritableCacheFolderGivesAFreshTemporaryFolder() throws IOException {
        Path notAFolder = root.resolve("cache");
        Files.write(notAFolder, new byte[] {1});
        LibraryCache.Placed placed = LibraryCache.place(notAFolder, SET);
        try {
            assertNotNull(placed.cacheFailure);
            assertTrue(placed.cacheFailure.contains(notAFolder.toString()), placed.cacheFailure);
            assertTrue(!placed.folder.startsWith(notAFolder));
            assertHoldsSet(placed.folder);
        } finally {
            for (LibraryCache.Entry e : SET) {
                Files.deleteIfExists(placed.folder.resolve(e.name));
            }
            Files.deleteIfExists(placed.folder);
        }
    }

    /** Removes a temporary folder that a placing fell back to. */
    private static void removeFallback(LibraryCache.Placed placed) throws IOException {
        for (LibraryCache.Entry e : SET) {
            Files.deleteIfExists(placed.folder.resolve(e.name));
        }
        Files.deleteIfExists(placed.folder);
    }

    private static String mode(Path path) throws IOException {
        return PosixFilePermissions.toString(Files.getPosixFilePermissions(path, LinkOption.NOFOLLOW_LINKS));
    }

    /** Cache folders that another user could write, at the root or at the set's own folder. */
    @ParameterizedTest(name = "{0} {1}")
    @CsvSource({
        "root, rwxrwxrwx",
        "root, rwxrwxr-x",
        "root, rwx---rwx",
        "hash, rwxr-xrwx",
        "hash, rwxrwx---",
    })
    void aFolderThatOthersCanWriteIsNotUsed(String which, String permissions) throws IOException {
        Path cache = root.resolve("cache");
        Files.createDirectory(cache);
        Path folder = which.equals("root") ? cache : cache.resolve(LibraryCache.hash(SET));
        Files.createDirectories(folder);
        Files.setPosixFilePermissions(folder, PosixFilePermissions.fromString(permissions));
        LibraryCache.Placed placed = LibraryCache.place(cache, SET);
        try {
            assertNotNull(placed.cacheFailure, "placed into " + placed.folder);
            assertTrue(placed.cacheFailure.contains("is not private to") && placed.cacheFailure.contains(permissions),
                    placed.cacheFailure);
            assertTrue(!placed.folder.startsWith(cache), placed.folder.toString());
            assertEquals("rwx------", mode(placed.folder));
            assertHoldsSet(placed.folder);
        } finally {
            removeFallback(placed);
        }
    }

    @Test
    void aFolderOfAnotherUserIsNotUsed() throws IOException {
        UserPrincipal nobody;
        Path cache = root.resolve("cache");
        Files.createDirectory(cache);
        try {
            nobody = cache.getFileSystem().getUserPrincipalLookupService().lookupPrincipalByName("nobody");
            Files.setOwner(cache, nobody);
        } catch (IOException | UnsupportedOperationException e) {
            Assumptions.abort("this user cannot give a folder to nobody (" + e + "); root can");
            return;
        }
        LibraryCache.Placed placed = LibraryCache.place(cache, SET);
        try {
            assertNotNull(placed.cacheFailure);
            assertTrue(placed.cacheFailure.contains("it belongs to nobody"), placed.cacheFailure);
            assertTrue(!placed.folder.startsWith(cache));
        } finally {
            removeFallback(placed);
        }
    }

    @Test
    void foldersMadeOnTheWayAreTheUsersAlone() throws IOException {
        Path cache = root.resolve("a").resolve("b").resolve("cache");
        LibraryCache.Placed placed = LibraryCache.place(cache, SET);
        assertNull(placed.cacheFailure);
        for (Path folder : Arrays.asList(root.resolve("a"), root.resolve("a/b"), cache, placed.folder)) {
            assertEquals("rwx------", mode(folder), folder.toString());
        }
    }

    /**
     * Threads placing at once into a cache whose folders do not exist yet, each after a random pause
     * (seed printed): every one places into the one folder, all folders made are the user's alone.
     */
    @Test
    void threadsMakingTheFoldersAtOnceAllGetThePrivateFolder() throws Exception {
        long seed = System.nanoTime();
        System.out.println("threadsMakingTheFoldersAtOnceAllGetThePrivateFolder: seed " + seed);
        java.util.Random random = new java.util.Random(seed);
        for (int round = 0; round < 20; round++) {
            Path cache = root.resolve("round" + round).resolve("x").resolve("cache");
            int threads = 2 + random.nextInt(7);
            CyclicBarrier start = new CyclicBarrier(threads);
            ExecutorService pool = Executors.newFixedThreadPool(threads);
            try {
                List<Future<LibraryCache.Placed>> results = new ArrayList<>();
                for (int i = 0; i < threads; i++) {
                    long pauseNanos = random.nextInt(200_000);
                    results.add(pool.submit(() -> {
                        start.await();
                        java.util.concurrent.locks.LockSupport.parkNanos(pauseNanos);
                        return LibraryCache.place(cache, SET);
                    }));
                }
                for (Future<LibraryCache.Placed> result : results) {
                    LibraryCache.Placed placed = result.get(60, TimeUnit.SECONDS);
                    assertNull(placed.cacheFailure, "seed " + seed + ": " + placed.cacheFailure);
                    assertEquals(cache.resolve(LibraryCache.hash(SET)), placed.folder, "seed " + seed);
                }
            } finally {
                pool.shutdownNow();
            }
            for (Path folder : Arrays.asList(root.resolve("round" + round), cache, cache.resolve(LibraryCache.hash(SET)))) {
                assertEquals("rwx------", mode(folder), "seed " + seed + ": " + folder);
            }
            assertHoldsSet(cache.resolve(LibraryCache.hash(SET)));
        }
    }

    @Test
    void aGoodFileThatOthersCouldWriteIsReplaced() throws IOException {
        Path folder = LibraryCache.place(root, SET).folder;
        Path main = folder.resolve("libmain.so");
        Files.setPosixFilePermissions(main, PosixFilePermissions.fromString("rw-rw-rw-"));
        Object before = Files.readAttributes(main, BasicFileAttributes.class).fileKey();
        assertEquals(folder, LibraryCache.place(root, SET).folder);
        assertNotEquals(before, Files.readAttributes(main, BasicFileAttributes.class).fileKey(),
                "a file that others can write was kept");
        assertTrue(mode(main).charAt(4) != 'w' && mode(main).charAt(7) != 'w', mode(main));
        assertHoldsSet(folder);
    }

    /**
     * A set placed into a folder of its own beside another (the service host's beside lumapij's copy):
     * each file checked at every placing, a program made runnable, and every damage repaired, whether the
     * JVM was killed between two files, a file was replaced, others may write it or it lost its right to
     * run.
     */
    @ParameterizedTest(name = "into a folder of its own: {0} is repaired")
    @ValueSource(strings = {"a missing file (a JVM killed between two)", "a replaced program",
            "a program others may write", "a program that may not run", "a link in place of the program"})
    void aSetPlacedIntoAFolderOfItsOwnIsCheckedAndRepaired(String damage) throws IOException {
        List<LibraryCache.Entry> set = Arrays.asList(new LibraryCache.Entry("libproxy.so", bytes("the proxy"), true),
                new LibraryCache.Entry("host", bytes("#!/bin/sh\necho the host\n"), true));
        Path folder = PrivateFolders.ofThisUser().make(root.resolve("set"), true).resolve("service-host");
        assertEquals(folder, LibraryCache.placeInto(folder, set).folder);
        Path host = folder.resolve("host");
        assertTrue(Files.isExecutable(host), mode(host));
        switch (damage) {
            case "a missing file (a JVM killed between two)":
                Files.delete(host);
                break;
            case "a replaced program":
                Files.write(host, bytes("#!/bin/sh\necho another\n"));
                break;
            case "a program others may write":
                Files.setPosixFilePermissions(host, PosixFilePermissions.fromString("rwxrwxrwx"));
                break;
            case "a program that may not run":
                Files.setPosixFilePermissions(host, PosixFilePermissions.fromString("rw-------"));
                break;
            default:
                Path elsewhere = Files.write(root.resolve("elsewhere"), set.get(1).content);
                Files.delete(host);
                Files.createSymbolicLink(host, elsewhere);
        }
        LibraryCache.Placed again = LibraryCache.placeInto(folder, set);
        assertNull(again.cacheFailure);
        assertEquals(folder, again.folder);
        assertFalse(Files.isSymbolicLink(host), damage);
        assertArrayEquals(set.get(1).content, Files.readAllBytes(host), damage);
        assertTrue(Files.isExecutable(host), damage + ": " + mode(host));
        assertTrue(mode(host).charAt(4) != 'w' && mode(host).charAt(7) != 'w', damage + ": " + mode(host));
        assertArrayEquals(set.get(0).content, Files.readAllBytes(folder.resolve("libproxy.so")));
    }

    @Test
    void aSetForAFolderThatOthersCanWriteGoesToAFreshTemporaryFolder() throws IOException {
        Path shared = Files.createDirectory(root.resolve("shared"));
        Files.setPosixFilePermissions(shared, PosixFilePermissions.fromString("rwxrwxrwx"));
        List<LibraryCache.Entry> set = Arrays.asList(new LibraryCache.Entry("host", bytes("the host"), true));
        LibraryCache.Placed placed = LibraryCache.placeInto(shared, set);
        try {
            assertNotEquals(shared, placed.folder);
            assertNotNull(placed.cacheFailure);
            assertTrue(placed.cacheFailure.contains("not private"), placed.cacheFailure);
            assertTrue(Files.isExecutable(placed.folder.resolve("host")));
            assertFalse(Files.exists(shared.resolve("host")), "nothing goes into a folder that others can write");
        } finally {
            Files.deleteIfExists(placed.folder.resolve("host"));
            Files.deleteIfExists(placed.folder);
        }
    }

    private static byte[] bytes(String text) {
        return text.getBytes(StandardCharsets.UTF_8);
    }

    @Test
    void aLinkInPlaceOfTheSetsFolderIsNotFollowed() throws IOException {
        Path elsewhere = Files.createDirectory(root.resolve("elsewhere"));
        Path cache = Files.createDirectory(root.resolve("cache"));
        Files.createSymbolicLink(cache.resolve(LibraryCache.hash(SET)), elsewhere);
        LibraryCache.Placed placed = LibraryCache.place(cache, SET);
        try {
            assertNotNull(placed.cacheFailure);
            assertTrue(placed.cacheFailure.contains("is a link"), placed.cacheFailure);
            assertEquals(Arrays.asList(), namesIn(elsewhere));
        } finally {
            removeFallback(placed);
        }
    }

    @Test
    void threadsPlacingAtOnceLeaveOneCompleteCopy() throws Exception {
        // Large enough that a write takes a while, so that a reader could meet half a file.
        byte[] big = new byte[4 << 20];
        for (int i = 0; i < big.length; i++) {
            big[i] = (byte) (i * 31 + (i >> 12));
        }
        List<LibraryCache.Entry> set = Arrays.asList(SET.get(0), new LibraryCache.Entry("libbig.so", big));
        int threads = 8;
        CyclicBarrier start = new CyclicBarrier(threads);
        ExecutorService pool = Executors.newFixedThreadPool(threads);
        try {
            List<Future<Path>> results = new ArrayList<>();
            for (int i = 0; i < threads; i++) {
                Callable<Path> placing = () -> {
                    start.await();
                    Path folder = LibraryCache.place(root, set).folder;
                    // What a JVM loads right after placing must be whole, whoever wrote it.
                    assertArrayEquals(big, Files.readAllBytes(folder.resolve("libbig.so")));
                    return folder;
                };
                results.add(pool.submit(placing));
            }
            for (Future<Path> result : results) {
                assertEquals(root.resolve(LibraryCache.hash(set)), result.get(60, TimeUnit.SECONDS));
            }
        } finally {
            pool.shutdownNow();
        }
        assertEquals(Arrays.asList("libbig.so", "libdep.so"), namesIn(root.resolve(LibraryCache.hash(set))),
                "temporary files left behind");
    }

    @Test
    void indexListsNamesOneALine() {
        byte[] index = "# what this jar adds\nlibdep.so\r\n\n  libmain.so  \n".getBytes(StandardCharsets.UTF_8);
        assertEquals(Arrays.asList("libdep.so", "libmain.so"), LibraryCache.indexNames(index));
    }

    @ParameterizedTest(name = "\"{0}\" is no file name")
    @ValueSource(strings = {"", "../libx.so", "sub/libx.so", "sub\\libx.dll", ".hidden"})
    void entriesAreNamedByPlainFileNames(String name) {
        assertThrows(IllegalArgumentException.class, () -> new LibraryCache.Entry(name, new byte[0]));
    }
}
