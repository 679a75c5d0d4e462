package com.Korvex.Airvane.API.docs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Neither the bridge's native code nor the API's Java classes write to stdout or stderr: what they have to
 * say goes to the trace library or to java.util.logging. Only the handler that exists to print
 * (eListenerErrorHandler.PRINT_TO_STDERR) and the self-check (SelfCheck, java -jar lumapij.jar) may.
 */
class ConsoleOutputTest {
    private static Path projectDir() {
        String runner = System.getProperty("lumapij.test.runner");
        return Paths.get(runner).toAbsolutePath().getParent().getParent();
    }

    static Stream<Arguments> sourceTrees() {
        Pattern nativeOutput = Pattern.compile(
                "\\b(printf|fprintf|vfprintf|puts|fputs|putchar|perror|std::cout|std::cerr|std::clog|cout|cerr|clog|"
                        + "stdout|stderr|OutputDebugString\\w*)\\b");
        Pattern javaOutput = Pattern.compile("\\bSystem\\.(out|err)\\b|\\bprintStackTrace\\s*\\(");
        return Stream.of(
                Arguments.of("src", List.of(".cpp", ".h"), nativeOutput, List.of()),
                Arguments.of("java/src/main/java", List.of(".java"), javaOutput,
                        List.of("com/Korvex/Airvane/API/eListenerErrorHandler.java",
                                "com/Korvex/Airvane/API/SelfCheck.java")));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("sourceTrees")
    void writesNothingToTheConsole(String tree, List<String> suffixes, Pattern output, List<String> allowed)
            throws IOException {
        Path root = projectDir().resolve(tree);
        List<String> found = new ArrayList<>();
        List<Path> files;
        try (Stream<Path> walk = Files.walk(root)) {
            files = walk.filter(Files::isRegularFile)
                    .filter(p -> suffixes.stream().anyMatch(s -> p.toString().endsWith(s))).toList();
        }
        assertTrue(!files.isEmpty(), "no sources under " + root);
        for (Path file : files) {
            String relative = root.relativize(file).toString().replace('\\', '/');
            if (allowed.contains(relative)) continue;
            List<String> lines = Files.readAllLines(file, StandardCharsets.UTF_8);
            for (int i = 0; i < lines.size(); i++) {
                // A comment may name them: line comments, and the lines of a block or javadoc comment.
                String code = lines.get(i).replaceAll("//.*$", "");
                String start = code.trim();
                if (start.startsWith("*") || start.startsWith("/*")) continue;
                if (output.matcher(code).find()) found.add(relative + ":" + (i + 1) + ": " + lines.get(i).trim());
            }
        }
        assertEquals(List.of(), found, "console output in " + tree);
    }
}
