package com.Korvex.Airvane.API.docs;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eStatus;
import java.io.IOException;
import java.lang.reflect.Field;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Stream;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * eStatus and the README's table of statuses name exactly the statuses that the C headers declare: those
 * of the service and the bridge (src/service/service_api.h) and those of the simulated service
 * (standins/lumapi/lumapi_simulation.h).
 */
class StatusTableTest {
    /** A status declared in a header: the enumerator's prefix gives the eStatus name it must have. */
    record Declared(String header, String prefix, String namePrefix) {
    }

    private static final List<Declared> HEADERS = List.of(
            new Declared("src/service/service_api.h", "BRIDGE_STATUS_", ""),
            new Declared("src/service/service_api.h", "STATUS_", ""),
            new Declared("standins/lumapi/lumapi_simulation.h", "LUMAPI_SIM_STATUS_", "SIM_"));

    private static final Pattern ENUMERATOR = Pattern.compile("^\\s*([A-Z][A-Z0-9_]*)\\s*=\\s*(-?\\d+)\\s*,");

    private static Path projectDir() {
        // The runner script lies in the project's java folder.
        String runner = System.getProperty("lumapij.test.runner");
        return Paths.get(runner).toAbsolutePath().getParent().getParent();
    }

    /** The statuses of the headers, by the eStatus name they map to. */
    static Map<String, Integer> declaredInHeaders() throws IOException {
        Map<String, Integer> statuses = new TreeMap<>();
        for (String header : Set.of("src/service/service_api.h", "standins/lumapi/lumapi_simulation.h")) {
            for (String line : Files.readAllLines(projectDir().resolve(header), StandardCharsets.UTF_8)) {
                Matcher m = ENUMERATOR.matcher(line);
                if (!m.find()) continue;
                String enumerator = m.group(1);
                for (Declared declared : HEADERS) {
                    if (declared.header().equals(header) && enumerator.startsWith(declared.prefix())) {
                        String name = declared.namePrefix() + enumerator.substring(declared.prefix().length());
                        Integer before = statuses.put(name, Integer.parseInt(m.group(2)));
                        assertEquals(null, before, "two statuses map to " + name);
                        break;
                    }
                }
            }
        }
        return statuses;
    }

    static Map<String, Integer> namedByEStatus() throws IllegalAccessException {
        Map<String, Integer> statuses = new TreeMap<>();
        for (Field field : eStatus.class.getDeclaredFields()) {
            int modifiers = field.getModifiers();
            if (Modifier.isPublic(modifiers) && Modifier.isStatic(modifiers) && field.getType() == int.class) {
                assertTrue(Modifier.isFinal(modifiers), field.getName() + " is final");
                statuses.put(field.getName(), field.getInt(null));
            }
        }
        return statuses;
    }

    /** The rows of the README's table of statuses: status to meaning, backquotes removed. */
    static Map<Integer, String> readmeTable() throws IOException {
        List<String> lines = Files.readAllLines(projectDir().resolve("README.md"), StandardCharsets.UTF_8);
        Map<Integer, String> rows = new TreeMap<>();
        boolean inSection = false;
        Pattern row = Pattern.compile("^\\|\\s*(-?\\d+)\\s*\\|\\s*(.*?)\\s*\\|\\s*$");
        for (String line : lines) {
            if (line.startsWith("## ")) inSection = line.equals("## Statuses");
            if (!inSection) continue;
            Matcher m = row.matcher(line);
            if (m.matches()) rows.put(Integer.parseInt(m.group(1)), m.group(2).replace("`", ""));
        }
        return rows;
    }

    @Test
    void eStatusNamesExactlyTheStatusesOfTheHeaders() throws Exception {
        Map<String, Integer> declared = declaredInHeaders();
        assertTrue(declared.containsKey("SUCCESS") && declared.containsKey("SIM_NO_SESSION"), "headers read: " + declared);
        assertEquals(declared, namedByEStatus());
    }

    @Test
    void theReadmeTableListsExactlyTheBridgesStatusesWithTheTextsOfDescribe() throws Exception {
        Map<Integer, String> readme = readmeTable();
        Map<Integer, String> expected = new TreeMap<>();
        for (int status : declaredInHeaders().values()) {
            if (status < 0) expected.put(status, eStatus.describe(status));
        }
        assertFalse(expected.isEmpty());
        assertEquals(expected, readme, "README.md's statuses table is out of date");
        String statuses = String.join("\n", Files.readAllLines(projectDir().resolve("README.md"), StandardCharsets.UTF_8));
        assertTrue(statuses.contains("`eStatus`"), "the README points at eStatus");
    }

    static Stream<Arguments> describedStatuses() throws IllegalAccessException {
        return namedByEStatus().entrySet().stream().map(e -> Arguments.of(e.getKey(), e.getValue()));
    }

    @ParameterizedTest(name = "{0} = {1}")
    @MethodSource("describedStatuses")
    void eachNamedStatusHasAMeaningOfItsOwn(String name, int status) throws Exception {
        String text = eStatus.describe(status);
        assertFalse(text.isEmpty());
        assertFalse(text.equals("status " + status), name + " is not described");
        Set<String> others = new HashSet<>();
        for (int other : namedByEStatus().values()) {
            if (other != status) others.add(eStatus.describe(other));
        }
        assertFalse(others.contains(text), name + " shares its text with another status");
    }

    @Test
    void anUnknownStatusIsDescribedByItsNumber() {
        for (int status : new int[] {42, -12, 1, 34, 36, Integer.MIN_VALUE}) {
            assertEquals("status " + status, eStatus.describe(status));
        }
    }
}
