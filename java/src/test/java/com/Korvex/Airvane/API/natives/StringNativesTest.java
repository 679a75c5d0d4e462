package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceCall;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * The natives with string arguments: each string reaches its own argument as the same UTF-16 units, cut
 * before a U+0000, and null in place of an empty string except for eChangePassword.
 */
class StringNativesTest extends NativesTestBase {

    /** Calls one native with its strings in order; {@code handle} where it takes a handle object. */
    interface Invoker {
        int call(eWirelessAPI api, String[] strings, eInterfaceHandle handle);
    }

    /** A string native: which service argument each Java string reaches, and whether empty means null. */
    record StringNative(String name, boolean nullIfEmpty, int[] textArgs, Invoker invoker) {
        @Override
        public String toString() {
            return name;
        }
    }

    static final List<StringNative> NATIVES = List.of(
            new StringNative("eChangePassword", false, new int[] {0, 1}, (a, s, h) -> a.eChangePassword(s[0], s[1])),
            new StringNative("eAuthenticate", true, new int[] {0, 1}, (a, s, h) -> a.eAuthenticate(s[0], s[1])),
            new StringNative("eUseAdapter", true, new int[] {1}, (a, s, h) -> a.eUseAdapter(h, s[0])),
            new StringNative("eOpenInterface", true, new int[] {0, 1}, (a, s, h) -> a.eOpenInterface(s[0], s[1], h)),
            new StringNative("eLogon", true, new int[] {0, 1, 2, 3}, (a, s, h) -> a.eLogon(s[0], s[1], s[2], s[3])));

    /** Java strings, one per string parameter, and what the service must receive of each (if not null). */
    record Texts(String name, String[] given, String[] expected, int status) {
        @Override
        public String toString() {
            return name;
        }
    }

    static final List<Texts> TEXTS = List.of(
            new Texts("distinct", new String[] {"first-\u00e9", "second \u0394\u03b9", "third \u4e2d\u6587", "fourth"},
                    new String[] {"first-\u00e9", "second \u0394\u03b9", "third \u4e2d\u6587", "fourth"}, 0),
            new Texts("all empty", new String[] {"", "", "", ""}, new String[] {"", "", "", ""}, 35),
            new Texts("some empty", new String[] {"", "b", "", "d"}, new String[] {"", "b", "", "d"}, -1),
            new Texts("zero units cut", new String[] {"ab\0cd", "\0hidden", "x\0", "pass\0word"},
                    new String[] {"ab", "", "x", "pass"}, Integer.MIN_VALUE),
            new Texts("surrogates", new String[] {"\uD83D\uDE00", "a\uD800\uDF48b", "\uD83D", "\uDE00\uD83D"},
                    new String[] {"\uD83D\uDE00", "a\uD800\uDF48b", "\uD83D", "\uDE00\uD83D"}, Integer.MAX_VALUE),
            new Texts("long", new String[] {"k".repeat(5000), "\u00fc".repeat(5000), "\u4e2d".repeat(5000), "z"},
                    new String[] {"k".repeat(5000), "\u00fc".repeat(5000), "\u4e2d".repeat(5000), "z"}, 7));

    static Stream<Arguments> nativesAndTexts() {
        List<Arguments> cases = new ArrayList<>();
        for (StringNative n : NATIVES) {
            for (Texts t : TEXTS) {
                cases.add(Arguments.of(n, t));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0}: {1}")
    @MethodSource("nativesAndTexts")
    void eachStringReachesItsArgument(StringNative n, Texts t) {
        ServiceControl.setStatus(n.name(), t.status(), 1);
        ServiceControl.setOpenInterfaceHandle(31337);
        eInterfaceHandle handle = new eInterfaceHandle(606);

        assertEquals(t.status(), n.invoker().call(api, t.given(), handle));

        ServiceCall call = onlyCall();
        assertEquals(n.name(), call.operation());
        for (int i = 0; i < n.textArgs().length; i++) {
            String text = call.text(n.textArgs()[i]);
            if (t.given()[i].isEmpty() && n.nullIfEmpty()) {
                assertNull(text, "string " + (i + 1) + " passes as null");
            } else {
                assertEquals(t.expected()[i], text, "string " + (i + 1));
            }
        }
        if (n.name().equals("eUseAdapter")) {
            assertEquals(606, call.intArg(0));
        }
        if (n.name().equals("eOpenInterface")) {
            assertNotEquals(0, call.address(2));
            assertEquals(t.status() == 0 ? 31337 : 606, handle.getInterfaceHandle(), "written on success only");
        }
    }

    @Test
    void logonPassesTheFourthStringAsTheFourthArgument() {
        assertEquals(0, api.eLogon("user", "password", "domain", "one-time code"));
        assertEquals("one-time code", onlyCall().text(3));
    }
}
