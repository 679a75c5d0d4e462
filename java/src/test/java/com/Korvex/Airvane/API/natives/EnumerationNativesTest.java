package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatistics;
import com.Korvex.Airvane.API.test.ServiceCall;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.io.IOException;
import java.nio.charset.Charset;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Vector;
import java.util.stream.IntStream;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The vector of handle objects, the statistics object and the names files, through the Java classes. */
class EnumerationNativesTest extends NativesTestBase {

    @TempDir
    Path folder;

    static int[] handles(int count) {
        return IntStream.range(0, count).map(i -> 1000 - 3 * i).toArray();
    }

    static Stream<Arguments> handleLists() {
        return Stream.of(
                Arguments.of("0", handles(0), 0, 0, 0),
                Arguments.of("32", handles(32), 32, 0, 32),
                Arguments.of("33 reported", handles(32), 33, 0, 32),
                Arguments.of("-1 reported", handles(4), -1, 0, 0),
                Arguments.of("failing status", handles(4), 4, 35, 0));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("handleLists")
    void handleObjectsAreAppendedBehindTheVectorsElements(String name, int[] listed, int reported, int status,
            int added) {
        ServiceControl.setHandleList(listed, reported);
        ServiceControl.setStatus("eGetAllInterfaceHandles", status, 1);
        Vector<Object> vector = new Vector<>(List.of("already here"));

        assertEquals(status, api.eGetAllInterfaceHandles(vector));

        assertEquals(32, ServiceControl.handleCountGiven());
        assertEquals(1 + added, vector.size());
        assertEquals("already here", vector.get(0));
        for (int i = 0; i < added; i++) {
            assertEquals(eInterfaceHandle.class, vector.get(1 + i).getClass());
            assertEquals(listed[i], ((eInterfaceHandle) vector.get(1 + i)).getInterfaceHandle());
        }
    }

    @Test
    void statisticsReachTheSixSettersWhateverTheStatus() {
        record Case(boolean stores, int status, int[] values, int[] expected) {
        }
        for (Case c : List.of(
                new Case(true, 0, new int[] {1, 2, 3, 4, 5, 6}, new int[] {1, 2, 3, 4, 5, 6}),
                new Case(true, 35, new int[] {Integer.MIN_VALUE, Integer.MAX_VALUE, -1, 0, 7, -2},
                        new int[] {Integer.MIN_VALUE, Integer.MAX_VALUE, -1, 0, 7, -2}),
                new Case(false, -1, new int[6], new int[6]))) {
            ServiceControl.reset();
            ServiceControl.setStatistics(c.values(), c.stores());
            ServiceControl.setStatus("eGetStatistics", c.status(), 1);
            eStatistics statistics = new eStatistics();
            statistics.setBytes_sent(0x5EED);
            statistics.setConnectTime(0x5EED);

            assertEquals(c.status(), api.eGetStatistics(new eInterfaceHandle(-808), statistics));

            assertArrayEquals(c.expected(), new int[] {statistics.getBytes_sent(), statistics.getBytes_received(),
                statistics.getPkts_sent(), statistics.getPkts_received(), statistics.getReserved1(),
                statistics.getConnectTime()});
            assertEquals(-808, onlyCall().intArg(0));
        }
    }

    static Stream<Arguments> namesRequests() {
        return Stream.of(
                Arguments.of("first fits", new int[] {0}, "alpha\nbeta", "unused", 0, new int[] {1023}, "alpha\nbeta"),
                Arguments.of("35 then 0", new int[] {35, 0}, "cut", "Home\nOffice\n", 0, new int[] {1023, 4095},
                        "Home\nOffice\n"),
                Arguments.of("35 twice", new int[] {35, 35}, "x", "y", 35, new int[] {1023, 4095}, null),
                Arguments.of("other status", new int[] {7}, "x", "y", 7, new int[] {1023}, null),
                Arguments.of("empty text", new int[] {0}, "", "", 0, new int[] {1023}, ""),
                Arguments.of("zero unit inside", new int[] {0}, "one\0two", "", 0, new int[] {1023}, "one"),
                Arguments.of("second buffer full", new int[] {35, 0}, "x", "n".repeat(5000), 0,
                        new int[] {1023, 4095}, "n".repeat(4095)));
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("namesRequests")
    void namesFilesHoldTheLastRequestsText(String name, int[] statuses, String text1, String text2, int expected,
            int[] capacities, String content) throws IOException {
        for (boolean interfaces : new boolean[] {false, true}) {
            String operation = interfaces ? "eGetInterfaceNames" : "eGetConnectionNames";
            ServiceControl.reset();
            for (int status : statuses) {
                ServiceControl.pushStatus(operation, status, 1);
            }
            ServiceControl.setNames(1, text1);
            ServiceControl.setNames(2, text2);
            Path file = folder.resolve(operation + ".txt");
            Files.writeString(file, "old content, longer than any names text written over it");

            int status = interfaces ? api.neGetInterfaceNames("Adapter \u00e9", file.toString())
                    : api.neGetConnectionNames(file.toString());

            assertEquals(expected, status, operation);
            List<ServiceCall> calls = ServiceControl.calls();
            assertEquals(capacities.length, calls.size(), operation);
            for (int i = 0; i < calls.size(); i++) {
                assertEquals(capacities[i], calls.get(i).intArg(interfaces ? 2 : 1), operation);
                if (interfaces) {
                    assertEquals("Adapter \u00e9", calls.get(i).text(0));
                }
            }
            String expectedContent = content != null ? content
                    : "old content, longer than any names text written over it";
            assertEquals(expectedContent, Files.readString(file, StandardCharsets.ISO_8859_1), operation);
        }
    }

    /** The host's ANSI code page is 1252 unless the Win32 layer is told otherwise. */
    @Test
    void namesAreWrittenInTheAnsiCodePage() throws IOException {
        ServiceControl.setNames(1, "Caf\u00e9 \u20ac5");
        Path file = folder.resolve("ansi.txt");

        assertEquals(0, api.neGetConnectionNames(file.toString()));

        assertArrayEquals(new byte[] {'C', 'a', 'f', (byte) 0xE9, ' ', (byte) 0x80, '5'}, Files.readAllBytes(file));
    }

    @Test
    void aFileNameOutsideTheCodePageOpensThatFile() throws IOException {
        assumeTrue(Charset.forName(System.getProperty("sun.jnu.encoding", "UTF-8")).equals(StandardCharsets.UTF_8),
                "the JVM names files in UTF-8");
        ServiceControl.setNames(1, "Home");
        Path file = folder.resolve("\u0394\u03bf\u03ba\u03b9\u03bc\u03ae-\u4e2d\u6587.txt");

        assertEquals(0, api.neGetConnectionNames(file.toString()));

        assertEquals("Home", Files.readString(file));
        try (Stream<Path> entries = Files.list(folder)) {
            assertEquals(List.of(file), entries.toList());
        }
    }

    @Test
    void aFileThatCannotBeOpenedGivesANegativeStatusAndNoFile() throws IOException {
        ServiceControl.setNames(1, "Home");
        Path missing = folder.resolve("missing").resolve("names.txt");

        int status = api.neGetConnectionNames(missing.toString());

        assertTrue(status < 0, "status " + status);
        assertFalse(Files.exists(missing.getParent()));
    }
}
