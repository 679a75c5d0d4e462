package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.logging.Level;
import java.util.logging.LogRecord;
import java.util.stream.Stream;

import com.Korvex.Airvane.API.test.AnyListener;
import com.Korvex.Airvane.API.test.LogCapture;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;
import org.junit.jupiter.params.provider.MethodSource;

/** The fire_eMsg_ callbacks, called from Java as the event thread calls them, and what listeners receive. */
class ListenerDispatchTest {

    record Call(String method, Class<?>[] parameterTypes, Object[] arguments) {
    }

    /** Records every listener method called on it, in order; all of them, default methods included. */
    static final class Recorder {
        final List<Call> calls = new ArrayList<>();
        final eWirelessListener listener = AnyListener.of("recorder",
                (method, arguments) -> calls.add(new Call(method.getName(), method.getParameterTypes(), arguments)));
    }

    static Stream<String> callbacks() {
        return Arrays.stream(eWirelessAPI.class.getDeclaredMethods())
                .filter(method -> method.getName().startsWith("fire_eMsg_"))
                .sorted(Comparator.comparing(Method::getName))
                .map(Method::getName);
    }

    private static Method callback(String name) {
        return Arrays.stream(eWirelessAPI.class.getMethods()).filter(m -> m.getName().equals(name)).findFirst()
                .orElseThrow();
    }

    /** A different value for every position, so that a swapped or dropped argument shows. */
    private static Object[] distinctArguments(Class<?>[] types) {
        Object[] arguments = new Object[types.length];
        for (int i = 0; i < types.length; i++) {
            Class<?> type = types[i];
            if (type == int.class) {
                arguments[i] = 1000 + i;
            } else if (type == byte.class) {
                arguments[i] = (byte) (-100 + i);
            } else if (type == long.class) {
                arguments[i] = (1L << 40) + i;
            } else if (type == String.class) {
                arguments[i] = "text " + i;
            } else if (type == byte[].class) {
                arguments[i] = new byte[] {(byte) i, 2, (byte) 255};
            } else if (type == eConnectionInfo.class) {
                arguments[i] = new eConnectionInfo(i, "1.2.3.4", "5.6.7.8", "t", true, false, true, false, true);
            } else if (type == eNetworkCapabilities.class) {
                arguments[i] = new eNetworkCapabilities(i, 2, 3);
            } else if (type == eNetworkStatus.class) {
                arguments[i] = new eNetworkStatus(true, false, false, true);
            } else if (type == eNetworkAdapters.class) {
                arguments[i] = new eNetworkAdapters(1, i, new String[] {"adapter"});
            } else {
                throw new AssertionError("no test value for " + type);
            }
        }
        return arguments;
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("callbacks")
    void eachCallbackReachesItsOwnListenerMethodWithItsArgumentsInOrder(String name) throws Exception {
        Method fire = callback(name);
        Object[] arguments = distinctArguments(fire.getParameterTypes());
        eWirelessAPI api = new eWirelessAPI();
        Recorder recorder = new Recorder();
        api.addListener(recorder.listener);

        fire.invoke(api, arguments);

        assertEquals(1, recorder.calls.size(), "listener calls");
        Call call = recorder.calls.get(0);
        assertEquals("on" + name.substring("fire_eMsg_".length()), call.method());
        assertArrayEquals(fire.getParameterTypes(), call.parameterTypes(), "listener parameter types");
        assertEquals(arguments.length, call.arguments().length);
        for (int i = 0; i < arguments.length; i++) {
            if (arguments[i] instanceof byte[]) {
                assertArrayEquals((byte[]) arguments[i], (byte[]) call.arguments()[i], "argument " + i);
                assertNotSame(arguments[i], call.arguments()[i], "each listener gets its own copy");
            } else {
                assertEquals(arguments[i], call.arguments()[i], "argument " + i);
            }
        }
    }

    @Test
    void listenersHearEachEventOnceInTheOrderTheyWereAdded() {
        eWirelessAPI api = new eWirelessAPI();
        List<String> heard = new ArrayList<>();
        eWirelessListener first = new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                heard.add("first " + param1);
            }
        };
        eWirelessListener second = new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                heard.add("second " + param1);
            }
        };
        api.addListener(first);
        api.addListener(second);
        api.addListener(first);  // already there: no second delivery

        api.fire_eMsg_NetworkInRange(1);
        assertTrue(api.removeListener(first));
        assertFalse(api.removeListener(first));
        api.fire_eMsg_NetworkInRange(2);

        assertEquals(Arrays.asList("first 1", "second 1", "second 2"), heard);
        assertThrows(NullPointerException.class, () -> api.addListener(null));
    }

    @Test
    void aThrowingListenerIsReportedAndTheOthersStillHearTheEvent() {
        eWirelessAPI api = new eWirelessAPI();
        RuntimeException failure = new IllegalStateException("listener bug");
        eWirelessListener throwing = new eWirelessListener() {
            @Override
            public void onLogon(int param1, int param2, String text) {
                throw failure;
            }
        };
        Recorder after = new Recorder();
        List<Object[]> reports = new ArrayList<>();
        api.setListenerErrorHandler((callback, listener, error) -> reports.add(new Object[] {callback, listener, error}));
        api.addListener(throwing);
        api.addListener(after.listener);

        api.fire_eMsg_Logon(1, 2, "user");

        assertEquals(1, reports.size());
        assertEquals("fire_eMsg_Logon", reports.get(0)[0]);
        assertSame(throwing, reports.get(0)[1]);
        assertSame(failure, reports.get(0)[2]);
        assertEquals(1, after.calls.size(), "the next listener still heard the event");
    }

    /** What the default handler, or a failing handler, leaves on stderr while {@code action} runs. */
    private static String stderrOf(Runnable action) {
        PrintStream original = System.err;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.setErr(new PrintStream(captured, true, StandardCharsets.UTF_8));
        try {
            action.run();
        } finally {
            System.setErr(original);
        }
        return captured.toString(StandardCharsets.UTF_8);
    }

    private static final class FailingListener implements eWirelessListener {
        final RuntimeException thrown = new UnsupportedOperationException("shutdown listener bug");

        @Override
        public void onShutdown() {
            throw thrown;
        }
    }

    /** Where a listener's failure goes, by the handler the API object was given. */
    enum HandlerCase {
        DEFAULT(null, false, true),
        RESTORED_BY_NULL(null, true, true),
        LOG(eListenerErrorHandler.LOG, true, true),
        PRINT_TO_STDERR(eListenerErrorHandler.PRINT_TO_STDERR, true, false);

        final eListenerErrorHandler handler;
        final boolean set;
        final boolean logged;

        HandlerCase(eListenerErrorHandler handler, boolean set, boolean logged) {
            this.handler = handler;
            this.set = set;
            this.logged = logged;
        }
    }

    @ParameterizedTest(name = "{0}")
    @EnumSource(HandlerCase.class)
    void aListenerFailureGoesToTheLoggerOrWhereTheHandlerSays(HandlerCase handlerCase) {
        eWirelessAPI api = new eWirelessAPI();
        if (handlerCase.set) {
            api.setListenerErrorHandler((callback, listener, error) -> {
            });
            api.setListenerErrorHandler(handlerCase.handler);
        }
        assertSame(handlerCase.handler == null ? eListenerErrorHandler.LOG : handlerCase.handler,
                api.getListenerErrorHandler());
        FailingListener failing = new FailingListener();
        api.addListener(failing);

        String stderr;
        List<LogRecord> records;
        try (LogCapture log = new LogCapture()) {
            stderr = stderrOf(api::fire_eMsg_Shutdown);
            records = log.records();
        }

        if (handlerCase.logged) {
            assertEquals("", stderr, "nothing printed besides the log");
            assertEquals(1, records.size(), "log records");
            LogRecord record = records.get(0);
            assertEquals(Level.WARNING, record.getLevel());
            assertEquals(LogCapture.LOGGER_NAME, record.getLoggerName());
            assertSame(failing.thrown, record.getThrown());
            assertTrue(record.getMessage().contains(
                    "listener " + FailingListener.class.getName() + " failed in fire_eMsg_Shutdown"), record.getMessage());
        } else {
            assertEquals(List.of(), records, "nothing logged");
            assertTrue(stderr.contains("listener " + FailingListener.class.getName() + " failed in fire_eMsg_Shutdown"),
                    stderr);
            assertTrue(stderr.contains("shutdown listener bug"), stderr);
        }
    }

    @Test
    void aFailingHandlerIsLoggedAndDoesNotLetTheExceptionOutOfTheCallback() {
        eWirelessAPI api = new eWirelessAPI();
        RuntimeException handlerBug = new IllegalStateException("handler bug");
        api.setListenerErrorHandler((callback, listener, error) -> {
            throw handlerBug;
        });
        FailingListener failing = new FailingListener();
        Recorder after = new Recorder();
        api.addListener(failing);
        api.addListener(after.listener);

        String stderr;
        List<LogRecord> records;
        try (LogCapture log = new LogCapture()) {
            stderr = stderrOf(api::fire_eMsg_Shutdown);
            records = log.records();
        }

        assertEquals("", stderr);
        assertEquals(1, records.size(), "log records");
        LogRecord record = records.get(0);
        assertEquals(Level.WARNING, record.getLevel());
        assertTrue(record.getMessage().contains("error handler failed in fire_eMsg_Shutdown"), record.getMessage());
        assertTrue(record.getMessage().contains(FailingListener.class.getName()), record.getMessage());
        assertSame(handlerBug, record.getThrown());
        assertArrayEquals(new Throwable[] {failing.thrown}, handlerBug.getSuppressed(),
                "the listener's own failure is kept");
        assertEquals(1, after.calls.size(), "the next listener still heard the event");
    }

    @Test
    void aListenerThatChangesItsArrayDoesNotChangeWhatOthersOrTheCallerSee() {
        eWirelessAPI api = new eWirelessAPI();
        byte[] data = new byte[128];
        data[0] = 7;
        eWirelessListener vandal = new eWirelessListener() {
            @Override
            public void onRFModemStatistics(int param1, int param2, int field26, int field32, int field24,
                    int field40, int field42, int field28, int field44, int field30, long field36, byte[] array) {
                array[0] = -1;
            }
        };
        Recorder after = new Recorder();
        api.addListener(vandal);
        api.addListener(after.listener);

        api.fire_eMsg_RFModemStatistics(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11L, data);

        assertEquals(7, data[0]);
        assertEquals(7, ((byte[]) after.calls.get(0).arguments()[11])[0]);
    }
}
