package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.simulation.ScenarioException;
import com.Korvex.Airvane.API.simulation.Simulation;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Consumer;
import java.util.logging.Handler;
import java.util.logging.Level;
import java.util.logging.LogRecord;
import java.util.logging.Logger;
import java.util.stream.Collectors;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** What the recorder writes for each kind of value, how it fails, and how its files begin and split. */
class ScenarioRecorderTest {
    @AfterEach
    void noProperty() {
        System.clearProperty(ScenarioRecorder.PROPERTY);
    }

    private static List<String> timeline(File file) throws Exception {
        return Files.readAllLines(file.toPath(), StandardCharsets.UTF_8).stream()
                .filter(line -> line.startsWith("at "))
                .map(line -> line.substring(line.indexOf(' ', 3) + 1))  // without "at <time> "
                .collect(Collectors.toList());
    }

    private static byte[] data(int... leading) {
        byte[] bytes = new byte[128];
        for (int i = 0; i < leading.length; i++) {
            bytes[i] = (byte) leading[i];
        }
        return bytes;
    }

    @Test
    void eachValueIsWrittenUnderTheFormatsNameAsTheListenerReceivedIt(@TempDir Path folder) throws Exception {
        String[] names = new String[10];
        Arrays.fill(names, "");
        names[0] = "RM-500 (COM1)";
        names[1] = "\uD83D\uDCE1 modem";
        Object[][] cases = {
            {(Consumer<ScenarioRecorder>) r -> r.onSignalStrength(-2147483648, 2147483647, -1, 0),
                "SignalStrength handle=-2147483648 result=2147483647 percent=-1 dbm=0"},
            {(Consumer<ScenarioRecorder>) r -> r.onLogon(5, 0, "a \"b\" \\c\nd\re\tf\u0001\u007f\u00e9\uD834\uDD1E"),
                "Logon param1=5 result=0 text=\"a \\\"b\\\" \\\\c\\nd\\re\\tf\\u0001\\u007f\u00e9\uD834\uDD1E\""},
            {(Consumer<ScenarioRecorder>) r -> r.onNetworkMessage(1, "half \uD800 of a pair"),
                "NetworkMessage handle=1 text=\"half \uFFFD of a pair\"  # text: a lone surrogate written as U+FFFD"},
            {(Consumer<ScenarioRecorder>) r -> r.onHardwareEvent(1001, 2), "HardwareEvent handle=1001 code=2"},
            {(Consumer<ScenarioRecorder>) r -> r.onSetActiveInterface(1002, 0, 2, 1001),
                "SetActiveInterface handle=1002 result=0 previous=1001 open=2"},
            {(Consumer<ScenarioRecorder>) r -> r.onShutdown(), "Shutdown"},
            {(Consumer<ScenarioRecorder>) r -> r.onConnectionInfo(1001, 0,
                    new eConnectionInfo(7, "10.47.3.9", "255.255.255.255", "FieldNet", true, false, true, false, true)),
                "ConnectionInfo handle=1001 result=0 value=7 address1=10.47.3.9 address2=255.255.255.255 loggedon=true"
                    + " inrange=false transmitter=true congested=false suspended=true text=\"FieldNet\""},
            {(Consumer<ScenarioRecorder>) r -> r.onNetworkStatus(1, 2, new eNetworkStatus(false, true, false, true)),
                "NetworkStatus handle=1 result=2 inrange=false loggedon=true transmitter=false congested=true"},
            {(Consumer<ScenarioRecorder>) r -> r.onNetworkCapabilities(1, 0, new eNetworkCapabilities(512, 19200, 2)),
                "NetworkCapabilities handle=1 result=0 maxpacket=512 bitrate=19200 channels=2"},
            {(Consumer<ScenarioRecorder>) r -> r.onNetworkAdapters(0, 0, new eNetworkAdapters(3, 1, names)),
                "NetworkAdapters param1=0 result=0 count=3 inuse=1 names=\"RM-500 (COM1)|\uD83D\uDCE1 modem|\""},
            {(Consumer<ScenarioRecorder>) r -> r.onRFModemStatus(1, 0, (byte) 27, (byte) 30, (byte) 28, (byte) -1,
                    255, (byte) 29, (byte) 26, (byte) 31, (byte) -128, 900, 65535, 0, data(0xAB, 0, 1)),
                "RFModemStatus handle=1 result=0 field24=255 field25=-128 field26=26 field27=27 field28=28 field29=29"
                    + " field30=30 field31=31 field32=-1 field34=0 field36=65535 field38=900 data=hex:ab0001"},
            {(Consumer<ScenarioRecorder>) r -> r.onRFModemStatistics(1, 0, 26, 32, 24, 40, 42, 28, 44, 30,
                    4294967295L, data()),
                "RFModemStatistics handle=1 result=0 field24=24 field26=26 field28=28 field30=30 field32=32"
                    + " field36=4294967295 field40=40 field42=42 field44=44 data=hex:00"},
        };
        ScenarioRecorder recorder = new ScenarioRecorder(folder.resolve("values.scenario").toFile());
        for (Object[] c : cases) {
            @SuppressWarnings("unchecked")
            Consumer<ScenarioRecorder> event = (Consumer<ScenarioRecorder>) c[0];
            event.accept(recorder);
        }
        recorder.close();
        List<String> lines = timeline(recorder.currentFile());
        assertEquals(cases.length, lines.size(), lines.toString());
        for (int i = 0; i < cases.length; i++) {
            assertEquals(cases[i][1], lines.get(i));
        }
    }

    @Test
    void aTextLongerThanTheFormatHoldsIsCutAndSaysSo(@TempDir Path folder) throws Exception {
        StringBuilder text = new StringBuilder();
        for (int i = 0; i < 1000; i++) {
            text.append('x');
        }
        for (int i = 0; i < 600; i++) {
            text.append("\uD83D\uDE9A");  // 1000 + 1200 units; the pair across unit 2000 is not split
        }
        ScenarioRecorder recorder = new ScenarioRecorder(folder.resolve("long.scenario").toFile());
        recorder.onNetworkMessage(1, text.toString());
        recorder.close();
        String line = timeline(recorder.currentFile()).get(0);
        assertTrue(line.endsWith("\"  # text cut to 2000 of its 2200 units"), line);
        assertEquals(text.substring(0, 2000), line.substring(line.indexOf('"') + 1, line.lastIndexOf('"')));
    }

    @Test
    void aFileThatCannotBeWrittenIsReportedOnceAndTheOtherListenersStillHear(@TempDir Path folder) {
        File notAFile = folder.toFile();  // a folder cannot be opened as a file
        List<LogRecord> logged = new ArrayList<>();
        Handler handler = new Handler() {
            @Override public void publish(LogRecord record) {
                logged.add(record);
            }

            @Override public void flush() {
            }

            @Override public void close() {
            }
        };
        Logger logger = Logger.getLogger(ScenarioRecorder.LOGGER);
        logger.addHandler(handler);
        boolean parents = logger.getUseParentHandlers();
        logger.setUseParentHandlers(false);  // the expected warning stays out of the test's output
        try {
            eWirelessAPI api = new eWirelessAPI();
            ScenarioRecorder recorder = new ScenarioRecorder(notAFile);
            AtomicInteger after = new AtomicInteger();
            List<Throwable> listenerErrors = new ArrayList<>();
            api.setListenerErrorHandler((callback, listener, error) -> listenerErrors.add(error));
            api.addListener(recorder);
            api.addListener(new eWirelessListener() {
                @Override public void onNetworkInRange(int param1) {
                    after.incrementAndGet();
                }
            });
            api.fire_eMsg_NetworkInRange(1);
            api.fire_eMsg_NetworkInRange(2);
            assertEquals(2, after.get(), "the listener after the recorder hears every event");
            assertEquals(List.of(), listenerErrors, "the recorder throws nothing into the delivery");
            assertFalse(recorder.isRecording());
            assertEquals(1, logged.size(), "said once");
            assertEquals(Level.WARNING, logged.get(0).getLevel());
            assertTrue(logged.get(0).getMessage().contains(notAFile.toString()), logged.get(0).getMessage());
        } finally {
            logger.setUseParentHandlers(parents);
            logger.removeHandler(handler);
        }
    }

    @Test
    void thePropertyRecordsEverySessionIntoAFileOfItsOwn(@TempDir Path folder) throws Exception {
        File file = folder.resolve("field.scenario").toFile();
        System.setProperty(ScenarioRecorder.PROPERTY, file.toString());
        eWirelessAPI api = new eWirelessAPI();  // no listener added by the application
        // Each session's events come on an event thread of its own.
        for (int session = 1; session <= 3; session++) {
            int number = session;
            Thread thread = new Thread(() -> {
                api.fire_eMsg_NetworkMessage(number, "session " + number);
                api.fire_eMsg_NetworkOutOfRange(number);
            });
            thread.start();
            thread.join();
        }
        File[] expected = {file, new File(folder.toFile(), "field-2.scenario"), new File(folder.toFile(), "field-3.scenario")};
        for (int index = 1; index <= 3; index++) {
            int session = index;
            File written = expected[session - 1];
            assertTrue(written.isFile(), written + " was written");
            List<String> all = Files.readAllLines(written.toPath(), StandardCharsets.UTF_8);
            assertTrue(all.get(0).startsWith("# lumapij recording"), all.toString());
            assertTrue(all.stream().anyMatch(line -> line.contains("session " + session + " of its process")), all.toString());
            assertEquals(List.of("NetworkMessage handle=" + session + " text=\"session " + session + "\"",
                    "NetworkOutOfRange handle=" + session), timeline(written));
        }
        assertEquals("trip-2", ScenarioRecorder.numbered(new File("trip"), 2).getName());
    }

    /**
     * The real bridge on the simulated service: a listener before the recorder holds back the second event
     * of session 1 while session 1 is closed and session 2 opened and heard. When it lets go, the recorder
     * hears session 1's event late, on session 1's thread: it goes to session 1's file, and session 2's
     * file holds session 2's events alone; no third file appears.
     */
    @Test
    void aLateCallbackOfAnOldSessionGoesToItsOwnFileAndNeverSplitsTheNewOne(@TempDir Path folder) throws Exception {
        TestLibraries.requireSimulation();
        File file = folder.resolve("field.scenario").toFile();
        File second = new File(folder.toFile(), "field-2.scenario");
        java.util.concurrent.CountDownLatch held = new java.util.concurrent.CountDownLatch(1);
        java.util.concurrent.CountDownLatch letGo = new java.util.concurrent.CountDownLatch(1);
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(new eWirelessListener() {
            @Override public void onNetworkMessage(int param1, String text) {
                if (text.equals("one, late")) {
                    held.countDown();
                    try {
                        letGo.await(30, java.util.concurrent.TimeUnit.SECONDS);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                }
            }
        });
        ScenarioRecorder recorder = new ScenarioRecorder(file);
        api.addListener(recorder);
        try {
            Simulation.useScenarioText("one", "answers off\nat 0 NetworkMessage handle=1 text=\"one\"\n"
                    + "at 50 NetworkMessage handle=1 text=\"one, late\"\n", 1);
            assertEquals(0, api.eOpenApi());
            assertTrue(held.await(30, java.util.concurrent.TimeUnit.SECONDS), "session 1's second event is held");
            assertEquals(0, api.eCloseApi());  // returns at once, the callback still runs
            Simulation.useScenarioText("two", "answers off\nat 0 NetworkMessage handle=2 text=\"two\"\n"
                    + "at 400 NetworkMessage handle=2 text=\"two, later\"\n", 1);
            assertEquals(0, api.eOpenApi());
            waitForLine(second, "text=\"two\"");
            letGo.countDown();
            waitForLine(second, "text=\"two, later\"");
            waitForLine(file, "text=\"one, late\"");
        } finally {
            letGo.countDown();
            api.eCloseApi();
            Simulation.off();
            recorder.close();
        }
        assertEquals(List.of("NetworkMessage handle=1 text=\"one\"", "NetworkMessage handle=1 text=\"one, late\""),
                timeline(file));
        assertEquals(List.of("NetworkMessage handle=2 text=\"two\"", "NetworkMessage handle=2 text=\"two, later\""),
                timeline(second));
        assertFalse(new File(folder.toFile(), "field-3.scenario").exists(), "no file for the late callback");
    }

    private static void waitForLine(File file, String part) throws Exception {
        long end = System.nanoTime() + 30_000_000_000L;
        while (System.nanoTime() < end) {
            if (file.isFile() && Files.readAllLines(file.toPath(), StandardCharsets.UTF_8).stream()
                    .anyMatch(line -> line.contains(part))) {
                return;
            }
            Thread.sleep(10);
        }
        throw new AssertionError(file + " never got a line with " + part);
    }

    /** The parser's own located errors for a recording that a crash cut short or an edit broke. */
    @Test
    void aDamagedRecordingIsRefusedWithItsLine(@TempDir Path folder) throws Exception {
        TestLibraries.requireSimulation();
        File file = folder.resolve("whole.scenario").toFile();
        ScenarioRecorder recorder = new ScenarioRecorder(file);
        recorder.onSignalStrength(1001, 0, 62, -74);
        recorder.onNetworkMessage(1001, "tunnel ahead");
        recorder.onBatteryStrength(1001, 0, 14, 42);
        recorder.close();
        String whole = new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        String[] lines = whole.split("\n", -1);
        int last = lines.length - 1;  // the last statement's line number, counting from 1
        String battery = lines[last - 1];
        String message = lines[last - 2];
        String beforeLast = whole.substring(0, whole.lastIndexOf(battery));
        String beforeMessage = whole.substring(0, whole.lastIndexOf(message));
        Object[][] cases = {
            {beforeLast + battery.substring(0, battery.indexOf("percent=") + 9), last, "ends in the middle of this line"},
            {beforeLast + battery.substring(0, battery.indexOf(" minutes")), last, "ends in the middle of this line"},
            {beforeLast + battery.substring(0, battery.indexOf("percent=") + 8), last, "percent: '' is not a number"},
            {beforeLast + battery.substring(0, 4), last, "at needs a time and an event"},
            {beforeMessage + message.substring(0, message.indexOf("ahead")), last - 1, "a quoted text is not closed"},
            {whole.replace("percent=14", "percent=l4"), last, "percent: 'l4' is not a number"},
            {whole.replace("dbm=-74", "dbm=-74x"), last - 2, "dbm: '-74x' is not a number"},
        };
        for (Object[] c : cases) {
            String text = (String) c[0];
            ScenarioException error = assertThrows(ScenarioException.class,
                    () -> Simulation.useScenarioText("field.scenario", text, 1), text);
            assertEquals((int) c[1], error.getLine(), error.getMessage());
            assertTrue(error.getMessage().startsWith("field.scenario:" + c[1] + ": "), error.getMessage());
            assertTrue(error.getMessage().contains((String) c[2]), error.getMessage());
        }
        Simulation.useScenarioText("field.scenario", whole, 1);  // the whole recording is accepted
        Simulation.off();
    }
}
