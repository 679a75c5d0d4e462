package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatistics;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.Vector;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Arguments that cannot be read: null references and handle objects whose accessor throws. Every native
 * throws, or lets the accessor's exception through, before the service is called.
 */
class ArgumentFailuresTest extends NativesTestBase {

    @TempDir
    static Path folder;

    /** A handle object whose getter throws, as a broken subclass might. */
    static final class ThrowingHandle extends eInterfaceHandle {
        static final IllegalStateException THROWN = new IllegalStateException("no handle");

        @Override
        public int getInterfaceHandle() {
            throw THROWN;
        }
    }

    /** Every native of eWirelessAPI that takes an object or a string. */
    static List<Method> nativesWithObjects() {
        return Arrays.stream(eWirelessAPI.class.getDeclaredMethods())
                .filter(m -> Modifier.isNative(m.getModifiers()))
                .filter(m -> Arrays.stream(m.getParameterTypes()).anyMatch(t -> !t.isPrimitive()))
                .sorted(Comparator.comparing(Method::getName))
                .toList();
    }

    /** The Java names of the parameters of the natives that take anything but one handle object. */
    static final Map<String, List<String>> PARAMETERS = Map.of(
            "eGetActiveInterface", List.of("activeHandle"),
            "eSetBatteryMode", List.of("handle", "mode"),
            "eChangePassword", List.of("oldPassword", "newPassword"),
            "eAuthenticate", List.of("user", "password"),
            "eUseAdapter", List.of("handle", "adapter"),
            "eOpenInterface", List.of("connection", "interfaceName", "newHandle"),
            "eLogon", List.of("user", "password", "third", "fourth"),
            "eGetAllInterfaceHandles", List.of("handles"),
            "neGetConnectionNames", List.of("fileName"),
            "neGetInterfaceNames", List.of("connection", "fileName"));

    /** The Java name of a parameter, as the bridge names it; "handle" for the handle-forwarding natives. */
    static String parameterName(Method method, int index) {
        if (method.getName().equals("eGetStatistics")) {
            return List.of("handle", "statistics").get(index);
        }
        return PARAMETERS.getOrDefault(method.getName(), List.of("handle")).get(index);
    }

    static Object validArgument(Class<?> type, boolean fileName) {
        if (type == eInterfaceHandle.class) {
            return new eInterfaceHandle(5);
        }
        if (type == String.class) {
            return fileName ? folder.resolve("names.txt").toString() : "text";
        }
        if (type == Vector.class) {
            return new Vector<Object>();
        }
        if (type == eStatistics.class) {
            return new eStatistics();
        }
        return 3;
    }

    static Stream<Arguments> failingArguments() {
        List<Arguments> cases = new ArrayList<>();
        for (Method method : nativesWithObjects()) {
            Class<?>[] types = method.getParameterTypes();
            for (int i = 0; i < types.length; i++) {
                if (types[i].isPrimitive()) {
                    continue;
                }
                cases.add(Arguments.of(method.getName(), method, i, "null"));
                boolean readsHandle = types[i] == eInterfaceHandle.class
                        && !List.of("eGetActiveInterface", "eOpenInterface").contains(method.getName());
                if (readsHandle) {
                    cases.add(Arguments.of(method.getName(), method, i, "throwing accessor"));
                }
            }
        }
        return cases.stream();
    }

    /** The names above are the parameters' names in the API's source (carried in its jar), as the javadoc gives them. */
    @Test
    void theNamesAreThoseOfTheDeclarations() throws Exception {
        String source;
        try (var in = eWirelessAPI.class.getResourceAsStream("eWirelessAPI.java")) {
            assertTrue(in != null, "the jar carries no source of eWirelessAPI");
            source = new String(in.readAllBytes(), java.nio.charset.StandardCharsets.UTF_8);
        }
        for (Map.Entry<String, List<String>> entry : PARAMETERS.entrySet()) {
            var declaration = java.util.regex.Pattern.compile("native int " + entry.getKey() + "\\(([^)]*)\\)").matcher(source);
            assertTrue(declaration.find(), entry.getKey() + " is not declared");
            List<String> names = Arrays.stream(declaration.group(1).split(","))
                    .map(parameter -> parameter.trim().replaceAll(".*\\s", ""))
                    .toList();
            assertEquals(entry.getValue(), names, entry.getKey());
        }
    }

    @ParameterizedTest(name = "{0} argument {2}: {3}")
    @MethodSource("failingArguments")
    void stopsBeforeTheServiceWithTheException(String name, Method method, int index, String failure) {
        Class<?>[] types = method.getParameterTypes();
        Object[] arguments = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            arguments[i] = validArgument(types[i], parameterName(method, i).equals("fileName"));
        }
        arguments[index] = failure.equals("null") ? null : new ThrowingHandle();

        Throwable thrown = assertThrows(Throwable.class, () -> call(api, name, types, arguments));

        if (failure.equals("null")) {
            assertEquals(NullPointerException.class, thrown.getClass());
            String parameter = parameterName(method, index);
            assertTrue(String.valueOf(thrown.getMessage()).contains(parameter),
                    "the message names " + parameter + ": " + thrown.getMessage());
        } else {
            assertSame(ThrowingHandle.THROWN, thrown);
        }
        assertEquals(0, ServiceControl.callCount(), () -> "service calls: " + ServiceControl.calls());
        assertTrue(!Files.exists(folder.resolve("names.txt")), "no names file");
    }
}
