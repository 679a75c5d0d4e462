package com.Korvex.Airvane.API.docs;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.Korvex.Airvane.API.eWirelessAPI;
import java.io.IOException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.TreeSet;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;

/**
 * Every native of eWirelessAPI says in its javadoc that it may return -9 through the service host, as
 * every one of them does on a 64-bit Windows JVM once the host has ended: a native added later without
 * it fails here.
 */
class NativesJavadocTest {
    private static final Pattern NATIVE =
            Pattern.compile("/\\*\\*((?:(?!\\*/).)*)\\*/\\s*(?:public|private) native int (\\w+)\\(", Pattern.DOTALL);

    @Test
    void everyNativeSaysItMayReturnServiceHostEnded() throws IOException {
        String runner = System.getProperty("lumapij.test.runner");
        String source = Files.readString(Paths.get(runner).toAbsolutePath().getParent()
                .resolve("src/main/java/com/Korvex/Airvane/API/eWirelessAPI.java"), StandardCharsets.UTF_8);
        TreeSet<String> documented = new TreeSet<>();
        List<String> silent = new ArrayList<>();
        Matcher m = NATIVE.matcher(source);
        while (m.find()) {
            documented.add(m.group(2));
            if (!m.group(1).contains("SERVICE_HOST_ENDED")) {
                silent.add(m.group(2));
            }
        }
        TreeSet<String> natives = new TreeSet<>();
        for (Method method : eWirelessAPI.class.getDeclaredMethods()) {
            if (Modifier.isNative(method.getModifiers())) {
                natives.add(method.getName());
            }
        }
        assertEquals(natives, documented, "every native has a javadoc comment");
        assertEquals(List.of(), silent, "natives whose javadoc does not mention SERVICE_HOST_ENDED");
    }
}
