package com.Korvex.Airvane.API.docs;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.Korvex.Airvane.API.eWirelessAPI;
import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import java.util.stream.Collectors;
import org.junit.jupiter.api.Test;

/** docs/natives.md lists exactly the natives of eWirelessAPI, with their Java parameters. */
class NativesTableTest {

    private static Path projectDir() {
        // The runner script lies in the project's java folder.
        String runner = System.getProperty("lumapij.test.runner");
        return Paths.get(runner).toAbsolutePath().getParent().getParent();
    }

    private static Map<String, String> documented() throws IOException {
        List<String> lines = Files.readAllLines(projectDir().resolve("docs/natives.md"), StandardCharsets.UTF_8);
        Map<String, String> natives = new TreeMap<>();
        boolean inTable = false;
        for (String line : lines) {
            if (line.startsWith("<!-- natives:begin")) inTable = true;
            else if (line.startsWith("<!-- natives:end")) inTable = false;
            else if (inTable && line.startsWith("| `")) {
                String[] cells = line.split("\\|");
                String name = cells[1].trim().replace("`", "");
                String parameters = cells[2].trim().replace("`", "");
                natives.put(name, parameters);
            }
        }
        return natives;
    }

    private static Map<String, String> declared() {
        Map<String, String> natives = new TreeMap<>();
        for (Method method : eWirelessAPI.class.getDeclaredMethods()) {
            if (!Modifier.isNative(method.getModifiers())) continue;
            List<String> parameters = new ArrayList<>();
            for (Class<?> type : method.getParameterTypes()) parameters.add(type.getSimpleName());
            natives.put(method.getName(), parameters.stream().collect(Collectors.joining(", ")));
        }
        return natives;
    }

    @Test
    void tableMatchesTheNativesOfTheClass() throws IOException {
        Map<String, String> declared = declared();
        assertEquals(34, declared.size(), "natives declared by eWirelessAPI");
        assertEquals(declared, documented(), "docs/natives.md is out of date");
    }
}
