package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;
import java.io.File;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The self-check's Windows parts against their real counterparts: the headers of every DLL of the
 * release's jars (the win32 and win64 builds') read as objdump reads them; the search for the service
 * library over folders laid out with those DLLs; the registry values read with Wine's reg.exe in a 32-bit
 * and a 64-bit prefix, in the view the fixture was written to. Not part of the scan of java_tests: the
 * release test release_self_check_windows_test selects it, naming the release, objdump, cmake/wine-run.sh
 * and a folder for the Wine prefixes in lumapij.test.* properties.
 */
class SelfCheckWindowsParts {
    private static final String NATIVE = "com/Korvex/Airvane/API/native/";

    private static String property(String name) {
        return ChildRun.runnerProperty("lumapij.test." + name);
    }

    /** Every .dll of the release's two jars, extracted into {@code folder} under its path in the jar. */
    private static List<Path> releaseDlls(Path folder) throws Exception {
        List<Path> files = new ArrayList<>();
        for (String jar : new String[] {"lumapij.jar", "lumapij-simulation.jar"}) {
            try (JarFile file = new JarFile(new File(property("release"), "java/" + jar))) {
                for (Enumeration<JarEntry> entries = file.entries(); entries.hasMoreElements(); ) {
                    JarEntry entry = entries.nextElement();
                    if (entry.getName().endsWith(".dll")) {
                        Path target = folder.resolve(jar).resolve(entry.getName());
                        Files.createDirectories(target.getParent());
                        try (InputStream in = file.getInputStream(entry)) {
                            Files.copy(in, target, StandardCopyOption.REPLACE_EXISTING);
                        }
                        files.add(target);
                    }
                }
            }
        }
        return files;
    }

    private static String run(String... command) throws Exception {
        Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertTrue(process.waitFor(60, TimeUnit.SECONDS), String.join(" ", command) + " hangs");
        assertEquals(0, process.exitValue(), String.join(" ", command) + ":\n" + output);
        return output;
    }

    @Test
    void everyDllOfTheReleaseReadsAsObjdumpReadsIt(@TempDir Path folder) throws Exception {
        List<Path> dlls = releaseDlls(folder);
        // The 32-bit and the 64-bit set at least: lumapij.dll, the proxies and helpers, the stand-in.
        assertTrue(dlls.size() >= 8, "the release's jars hold " + dlls);
        int bits32 = 0;
        int bits64 = 0;
        for (Path dll : dlls) {
            LibraryFile library = LibraryFile.read(dll);
            String header = run(property("objdump"), "-f", dll.toString());
            boolean wide = header.contains("file format pei-x86-64");
            assertTrue(wide || header.contains("file format pei-i386"), header);
            assertEquals("PE", library.format, dll.toString());
            assertEquals(wide ? 64 : 32, library.bits, dll.toString());
            assertEquals(wide ? "x86_64" : "x86", library.machine, dll.toString());
            if (wide) {
                bits64++;
            } else {
                bits32++;
            }
            // objdump's table of export names: "\t[   0] name"
            List<String> expected = Arrays.stream(run(property("objdump"), "-p", dll.toString()).split("\n"))
                    .dropWhile(line -> !line.startsWith("[Ordinal/Name Pointer] Table"))
                    .skip(1).takeWhile(line -> line.matches("\\s+\\[\\s*[0-9]+\\] .*"))
                    .map(line -> line.replaceFirst("^\\s+\\[\\s*[0-9]+\\] ", "")).collect(Collectors.toList());
            assertFalse(expected.isEmpty(), dll + " exports nothing by objdump");
            assertEquals(expected, library.exports, dll.toString());
        }
        assertTrue(bits32 > 0 && bits64 > 0, bits32 + " 32-bit and " + bits64 + " 64-bit DLLs");
    }

    /**
     * Folders tried in order, each holding one of the release's DLLs as lumapi.dll (a dash: nothing);
     * which one is taken, and how many operations of the service it exports.
     */
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        // The proxy beside the service is never taken for it: the stand-in after it is.
        "proxy, then the service | windows-x86/service-host/lumapi.dll, sim:windows-x86/lumapi.dll | 2 | 32 | 34",
        "nothing, then the service | -, sim:windows-x86_64/lumapi.dll | 2 | 32 | 34",
        // A DLL named lumapi.dll that is not the service: taken (as Windows would), with what it lacks.
        "a 64-bit stranger first | windows-x86_64/lumapij.dll, sim:windows-x86/lumapi.dll | 1 | 64 | 0",
        "only proxies | windows-x86/service-host/lumapi.dll, windows-x86_64/service-host/lumapi.dll | 0 | 0 | 0"})
    void theSearchTakesTheFirstServiceLibraryAndSaysWhatItExports(String layout, String files, int taken, int bits,
            int operations, @TempDir Path folder) throws Exception {
        Path extracted = folder.resolve("extracted");
        releaseDlls(extracted);
        List<File> folders = new ArrayList<>();
        String[] names = files.split(",\\s*");
        for (int i = 0; i < names.length; i++) {
            Path place = Files.createDirectories(folder.resolve("place" + i));
            folders.add(place.toFile());
            if (!names[i].equals("-")) {
                String name = names[i].startsWith("sim:") ? "lumapij-simulation.jar/" + NATIVE + names[i].substring(4)
                        : "lumapij.jar/" + NATIVE + names[i];
                Files.copy(extracted.resolve(name), place.resolve("lumapi.dll"));
            }
        }
        List<ServiceLibrarySearch.Place> places = ServiceLibrarySearch.search(folders, "lumapi.dll");
        if (taken == 0) {
            assertEquals(names.length, places.size(), layout);
            for (ServiceLibrarySearch.Place place : places) {
                assertEquals("the service host's proxy, not the service", place.refusal, layout);
            }
            return;
        }
        assertEquals(taken, places.size(), layout);
        ServiceLibrarySearch.Place found = places.get(taken - 1);
        assertNull(found.refusal, layout);
        assertEquals(folder.resolve("place" + (taken - 1)).resolve("lumapi.dll").toAbsolutePath(), found.file, layout);
        assertEquals(bits, found.library.bits, layout);
        assertEquals(operations, ServiceLibrarySearch.OPERATIONS.size() - ServiceLibrarySearch.missing(found.library).size(),
                layout);
        for (int i = 0; i < taken - 1; i++) {
            assertTrue(places.get(i).refusal != null, layout + ": " + places.get(i).file);
        }
    }

    /**
     * One prefix per architecture; the fixture goes into the view named, where wine-run.sh writes it. Read
     * in every view the prefix has: the value is found in its own view only.
     */
    @ParameterizedTest(name = "{0}, written to the {1}-bit view")
    @CsvSource({"win32, 32", "win64, 32", "win64, 64"})
    void registryValuesAreReadInTheViewTheyAreIn(String arch, int written, @TempDir Path folder) throws Exception {
        Path fixture = folder.resolve("fixture.reg");
        Files.write(fixture, ("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Korvex\\Airvane]\r\n"
                + "\"InstallPath\"=\"C:\\\\Program Files\\\\Airvane  Wireless\"\r\n\r\n"
                + "[HKEY_LOCAL_MACHINE\\Software\\Korvex\\Airvane\\Trace]\r\n\"Components\"=\"\"\r\n")
                .getBytes(StandardCharsets.US_ASCII));
        List<String> reg = new ArrayList<>(Arrays.asList("bash", property("wineRun")));
        if (arch.equals("win64")) {
            reg.addAll(Arrays.asList("--win64", "--registry-view", String.valueOf(written)));
        }
        reg.addAll(Arrays.asList(new File(property("winePrefixes"), arch).getPath(), fixture.toString(), "reg"));
        int[] views = arch.equals("win64") ? new int[] {32, 64} : new int[] {32};
        List<RegistryValues.Reading> readings = RegistryValues.read(reg, views);
        assertEquals(RegistryValues.WANTED.size() * views.length, readings.size());
        for (RegistryValues.Reading reading : readings) {
            String what = arch + ": " + reading.value.name + " in the " + reading.view + "-bit view";
            if (reading.view == written) {
                String expected = reading.value.name.equals("InstallPath") ? "C:\\Program Files\\Airvane  Wireless" : "";
                assertEquals(expected, reading.data, what + " (" + reading.absence + ")");
            } else {
                assertNull(reading.data, what);
                assertEquals("not set", reading.absence, what);
            }
        }
    }
}
