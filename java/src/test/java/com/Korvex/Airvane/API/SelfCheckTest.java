package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import com.Korvex.Airvane.API.test.ChildRun;
import com.Korvex.Airvane.API.test.TestLibraries;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * {@code java -jar lumapij.jar} as a user runs it, in a JVM of its own under -Xcheck:jni, on the machine
 * that each case arranges: the report's lines must say what was arranged, and the exit status its cause.
 */
class SelfCheckTest {
    private static final long TIMEOUT_SECONDS = 120;
    private static final String HASH = "[0-9a-f]{32}";

    private static File apiJar() {
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            if (new File(entry).getName().equals("lumapij.jar")) {
                return new File(entry);
            }
        }
        return fail("lumapij.jar is not on the class path");
    }

    /** In the cases, {@code @} stands for the case's scratch folder and {@code @bin} for the build's bin folder. */
    static Stream<Arguments> machines() {
        String cached = "@/cache/" + HASH + "/";
        return Stream.of(
            Arguments.of("in-process", new String[] {}, 0, new String[] {
                "^lumapij: loaded " + cached + "liblumapij\\.so$",
                "^  chosen by: the jar's copy \\(/com/Korvex/Airvane/API/native/linux-x86_64/liblumapij\\.so\\)$",
                "^  version: " + Pattern.quote(NativeLibrary.VERSION) + ", the classes' own$",
                "^cache folder: @/cache \\(lumapij\\.cache\\.dir\\): used, private to this user$",
                "^service: in this process \\(lumapij\\.serviceHost not set\\)$",
                "^service library: " + cached + "liblumapi\\.so \\(64-bit x86_64\\)$",
                "^  exports 34 of 34 operations$",
                "^eOpenApi: 0 \\(success\\)$",
                "^eCloseApi: 0 \\(success\\)$",
                "^result: exit status 0: "}),
            Arguments.of("in the service host", new String[] {"-Dlumapij.serviceHost=process"}, 0, new String[] {
                "^service: in the service host process \\(lumapij\\.serviceHost=process\\)$",
                "^  proxy: " + cached + "service-host/liblumapi\\.so$",
                "^service library: " + cached + "liblumapi\\.so \\(64-bit x86_64\\)$",
                "^eOpenApi: 0 \\(success\\)$",
                "^  host program: " + cached + "service-host/lumapihost$",
                "^  host process: [1-9][0-9]*, started 2[0-9]{3}-[01][0-9]-[0-3][0-9]T[0-9:.]+Z$",
                "^  round trip: [0-9]+ \u00b5s$",
                "^eCloseApi: 0 \\(success\\)$"}),
            // Without a session the round trip still starts a host, and asks nothing of the service.
            Arguments.of("the service host, no session", new String[] {"-Dlumapij.serviceHost=process", "--no-session"},
                    0, new String[] {
                "^session: not opened \\(--no-session\\)$",
                "^  host process: [1-9][0-9]*, started ",
                "^  round trip: [0-9]+ \u00b5s$"}),
            Arguments.of("no session asked", new String[] {"--no-session"}, 0, new String[] {
                "^session: not opened \\(--no-session\\)$",
                "^result: exit status 0: "}),
            // The host finds no service library in the folder named: every place tried, and the host's end.
            Arguments.of("service missing", new String[] {"-Dlumapij.serviceHost=process",
                    "-Dlumapij.serviceLibrary=@/empty"}, 4, new String[] {
                "^service library: NOT found \\(liblumapi\\.so\\)$",
                "^  tried: @/empty/liblumapi\\.so: no such file$",
                "^eOpenApi: -10 \\(the service host found no service library\\)$",
                "^  host process: none running \\(ENDED\\)$",
                "^  round trip: none: no host was reached$",
                "^  last host ended: exit code 3: .*liblumapi\\.so was not found; places tried: @/empty/liblumapi\\.so"
                        + " \\(no such file\\)",
                "^result: exit status 4: "}),
            Arguments.of("stale library named", new String[] {"-Dlumapij.library=@bin/../other-version/liblumapij.so"}, 3,
                    new String[] {
                "^lumapij: NOT usable: .* is version 0\\.0\\.1-other, and the classes of lumapij are version "
                        + Pattern.quote(NativeLibrary.VERSION),
                "^session: not opened: lumapij is not usable$",
                "^result: exit status 3: "}),
            Arguments.of("no such library named", new String[] {"-Dlumapij.library=@/none.so"}, 2, new String[] {
                "^lumapij: NOT loaded: cannot load the native library lumapij",
                "^  +1\\. the system property lumapij\\.library \\(@/none\\.so\\): no such file ",
                "^result: exit status 2: "}),
            // The cache folder is a file: the jar's copy goes to a temporary folder, and the report says so.
            Arguments.of("cache refused", new String[] {"@cache-is-a-file"}, 0, new String[] {
                "^cache folder: @/cache \\(lumapij\\.cache\\.dir\\): REFUSED: .+; the libraries"
                        + " went to a temporary folder instead$",
                "^eOpenApi: 0 \\(success\\)$",
                "^result: exit status 0: "}));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("machines")
    void theReportSaysWhatTheMachineHolds(String machine, String[] arranged, int status, String[] expected,
            @TempDir Path folder) throws Exception {
        String bin = TestLibraries.binFolder().getPath();
        List<String> jvm = new ArrayList<>();
        List<String> options = new ArrayList<>();
        Files.createDirectories(folder.resolve("empty"));
        for (String item : arranged) {
            String value = item.replace("@bin", bin).replace("@", folder.toString());
            if (item.equals("@cache-is-a-file")) {
                Files.write(folder.resolve("cache"), new byte[] {1});
            } else if (item.startsWith("-D")) {
                jvm.add(value);
            } else {
                options.add(value);
            }
        }
        ChildRun run = selfCheck(folder, jvm, options);
        assertEquals(status, run.exitStatus(), machine + "\n" + run.describe());
        for (String line : expected) {
            Pattern pattern = Pattern.compile("(?m)" + line.replace("@", Pattern.quote(folder.toString())));
            assertTrue(pattern.matcher(run.output()).find(), machine + ": no line " + pattern + "\n" + run.describe());
        }
    }

    @Test
    void helpListsEveryExitStatusAndAnUnknownOptionIsOne(@TempDir Path folder) throws Exception {
        ChildRun help = selfCheck(folder, new ArrayList<>(), Arrays.asList("--help"));
        assertEquals(0, help.exitStatus(), help.describe());
        for (SelfCheck.Outcome outcome : SelfCheck.Outcome.values()) {
            assertTrue(help.output().contains("  " + outcome.status + "  " + outcome.meaning + "\n"), help.describe());
        }
        ChildRun unknown = selfCheck(folder, new ArrayList<>(), Arrays.asList("--no-such-option"));
        assertEquals(1, unknown.exitStatus(), unknown.describe());
        assertTrue(unknown.output().startsWith("lumapij self-check: unknown option --no-such-option\nusage: "),
                unknown.describe());
    }

    private static ChildRun selfCheck(Path folder, List<String> jvm, List<String> options) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.add("-Xcheck:jni");
        command.add("-Dlumapij.cache.dir=" + folder.resolve("cache"));
        command.addAll(jvm);
        command.add("-jar");
        command.add(apiJar().getPath());
        command.addAll(options);
        ProcessBuilder builder = new ProcessBuilder(command).directory(folder.toFile());
        // The service as a user's machine has it: no library path from this run.
        builder.environment().remove("LD_LIBRARY_PATH");
        ChildRun run = ChildRun.run("the self-check", builder, folder.resolve("self-check.log").toFile(),
                TIMEOUT_SECONDS);
        assertFalse(ChildRun.JNI_MISUSE.matcher(run.output()).find(), run.describe());
        // No option enables native access: on Java 24 and later the jar's manifest must.
        assertFalse(ChildRun.RESTRICTED_METHOD.matcher(run.output()).find(), run.describe());
        return run;
    }
}
