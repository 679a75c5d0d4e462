package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;

import java.io.File;
import java.util.Arrays;
import java.util.Collections;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.stream.Collectors;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * The folders the self-check looks in for the service library, in the order the loader or the host
 * looks: a 32-bit program on 64-bit Windows has its system folder in SysWOW64, the property's folder is
 * the only place, a folder named twice is looked at once, and a relative entry (the current folder's) is
 * never looked in.
 */
class ServiceLibrarySearchTest {
    @ParameterizedTest(name = "{0}")
    @CsvSource(delimiter = '|', value = {
        "32-bit on 64-bit Windows | windows | true  | - | B | C:\\W | C:\\P1;;bin;C:\\P2;C:rel | B, C:\\W/SysWOW64, C:\\W, C:\\P1, C:\\P2",
        "64-bit Windows          | windows | false | - | - | C:\\W | C:\\W       | C:\\W/System32, C:\\W",
        "the property's folder   | windows | true  | S | B | C:\\W | C:\\P1      | S",
        "Linux                   | linux   | false | - | B | -    | /a:/b:lib:/a | B, /a, /b"})
    void theFoldersComeInTheLoadersOrder(String name, String os, boolean program32, String property, String first,
            String root, String path, String expected) {
        Map<String, String> environment = new HashMap<>();
        boolean windows = os.equals("windows");
        if (!root.equals("-")) {
            environment.put("SystemRoot", root);
        }
        environment.put(windows ? "PATH" : "LD_LIBRARY_PATH", path);
        List<File> firstFolders = first.equals("-") ? Collections.emptyList() : Arrays.asList(new File(first));
        List<File> folders = ServiceLibrarySearch.folders(windows, program32, property.equals("-") ? null : property,
                firstFolders, environment);
        assertEquals(expected, folders.stream().map(File::getPath).collect(Collectors.joining(", ")), name);
    }
}
