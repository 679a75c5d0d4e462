package com.Korvex.Airvane.API.events;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.ScenarioRecorder;
import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.simulation.Simulation;
import com.Korvex.Airvane.API.test.AnyListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.TimeUnit;
import java.util.stream.Collectors;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A session of the built-in simulation, with crafted records of every event posted into it, is recorded
 * through the system property; the recording replayed on the simulated service tells Java the same
 * callbacks with the same values in the same order, and recording the replay gives the same file.
 */
class RecordingRoundTripTest {
    private static final int TICK_MS = 500;  // the built-in scenario's step, the bound of a replayed time
    private static final String LAST = "onNetworkMessage(7, end of the field run)";

    @BeforeEach
    void needsTheSimulationAndTheControl() {
        TestLibraries.requireSimulation();
        TestLibraries.assumeServiceControl();
        ServiceControl.load();
        ServiceControl.reset();
    }

    @AfterEach
    void leaveTheServicePlain() {
        System.clearProperty(ScenarioRecorder.PROPERTY);
        Simulation.off();
        assertTrue(ServiceControl.waitAllFreed(20000), "every record was handed back");
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(ledger.posted(), ledger.freedOnce(), ledger.toString());
        ServiceControl.reset();
    }

    /** Every listener call in order, "onLogon(0, 0, dispatcher)"; waits for a line. */
    private static final class Heard {
        final List<String> events = new ArrayList<>();
        final eWirelessListener listener = AnyListener.of("heard", (method, arguments) -> add(method.getName(), arguments));

        private synchronized void add(String name, Object[] arguments) {
            events.add(name + Arrays.stream(arguments)
                    .map(a -> a instanceof byte[] ? Arrays.toString((byte[]) a)
                            : a instanceof Object[] ? Arrays.toString((Object[]) a) : String.valueOf(a))
                    .collect(Collectors.joining(", ", "(", ")")));
            notifyAll();
        }

        synchronized List<String> until(String last) throws InterruptedException {
            long end = System.nanoTime() + TimeUnit.SECONDS.toNanos(60);
            while (!events.contains(last)) {
                long left = TimeUnit.NANOSECONDS.toMillis(end - System.nanoTime());
                if (left <= 0) {
                    throw new AssertionError("no " + last + " within 60 s; heard " + events);
                }
                wait(left);
            }
            return new ArrayList<>(events);
        }
    }

    private static String repeat(String unit, int times) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < times; i++) {
            out.append(unit);
        }
        return out.toString();
    }

    private static byte[] filled(int value) {
        byte[] data = new byte[128];
        Arrays.fill(data, (byte) value);
        return data;
    }

    /** Two records of each of the 36 events: every field at its smallest, then at its largest. */
    static List<RecordBytes> crafted() {
        String widest = repeat("\uD83D\uDE9A", 999) + "\"";  // 1999 characters beyond the BMP, and a quote
        String awkward = "tab\there \"quoted\" back\\slash\nline\r\u0001\u007F\u00E9\u20AC\uD834\uDD1E";
        String adapter = repeat("\u00C5", 125) + "\uD83D\uDCE1";  // the 127 units a slot holds
        List<RecordBytes> records = new ArrayList<>();
        int[] codes = {257, 258, 259, 260, 261, 262, 264, 266, 267, 271, 272, 273, 274, 275, 276, 277, 278, 279,
                280, 281, 283, 285, 286, 287, 288, 289, 292, 293, 295, 296, 297, 298, 300, 301, 302, 303};
        for (int code : codes) {
            for (int extreme = 0; extreme < 2; extreme++) {
                boolean max = extreme == 1;
                long header = max ? 0x7FFFFFFFL : 0x80000000L;
                long u32 = max ? 0xFFFFFFFFL : 0;
                String text = max ? widest : awkward;
                RecordBytes record = new RecordBytes(code).params(header, header, header, header);
                switch (code) {
                    case 257: case 272: case 275: case 276: case 283:
                        record.textLength(text.length()).text(24, text);
                        break;
                    case 262:
                        record.u32(24, header).u32(28, u32).u32(32, max ? 0 : 0xFFFFFFFFL);
                        for (int flag = 36; flag <= 52; flag += 4) {
                            record.u32(flag, max ? 0x100 + flag : flag - 36);  // 0x1xx counts by its low byte
                        }
                        record.text(56, max ? widest : "");
                        break;
                    case 274:
                        record.u32(24, header).u32(28, u32).u32(32, header);
                        break;
                    case 277:
                        record.u32(24, max ? 1 : 0).u32(28, max ? 0xFF : 0).u32(32, max ? 0xFFFFFFFFL : 0x100)
                                .u32(36, max ? 7 : 0);
                        break;
                    case 301:
                        record.u32(24, max ? 10 : 0).u32(28, header);
                        for (int i = 0; max && i < 10; i++) {
                            record.text(32 + 256 * i, i == 3 ? "" : adapter);
                        }
                        record.room(32 + 256 * 10);
                        break;
                    case 302:
                        for (int offset = 24; offset <= 32; offset++) {
                            record.u8(offset, max ? 0xFF : 0);
                        }
                        record.u8(25, max ? 0x7F : 0x80).u16(34, max ? 0xFFFF : 0).u16(36, max ? 0xFFFF : 0)
                                .u16(38, max ? 0xFFFF : 0).bytes(40, filled(max ? 0xFF : 0));
                        break;
                    case 303:
                        for (int offset = 24; offset <= 44; offset += 2) {
                            record.u16(offset, max ? 0xFFFF : 0);
                        }
                        record.u32(36, u32).bytes(46, filled(max ? 0x80 : 0));
                        break;
                    default:
                        break;
                }
                records.add(record);
            }
        }
        return records;
    }

    /** The events of the built-in simulation for a few seconds, what the requests bring, and the crafted records. */
    private static List<String> fieldRun(Heard heard) throws InterruptedException {
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(heard.listener);
        assertEquals(0, api.eOpenApi());
        try {
            assertEquals(0, api.eLogon("dispatcher", "secret", "", ""));
            eInterfaceHandle first = new eInterfaceHandle(0);
            assertEquals(0, api.eOpenInterface("FieldNet", "Radio1", first));
            eInterfaceHandle second = new eInterfaceHandle(0);
            assertEquals(0, api.eOpenInterface("FieldNet", "Radio2", second));
            assertEquals(0, api.eSetActiveInterface(first));
            for (int status : new int[] {api.eGetSignalStrength(first), api.eGetSignalQuality(first),
                    api.eGetBatteryStrength(first), api.eGetBatteryMode(first), api.eSetBatteryMode(first, 2),
                    api.eGetNetworkStatus(first), api.eGetNetworkCapabilities(first),
                    api.eGetNetworkSpecific(first), api.eGetConnectionInfo(), api.eGetRFModemStatus(first),
                    api.eGetRFModemStatistics(first), api.eSendRedialMessage(first), api.eSuspendInterface(second),
                    api.eResumeInterface(second), api.eDisableTransmitter(second), api.eEnableTransmitter(second),
                    api.eUseAdapter(first, "RM-500 radio modem (COM3)"), api.eAuthenticate("dispatcher", "wrong"),
                    api.eChangePassword("secret", "better"), api.eCloseInterface(second)}) {
                assertEquals(0, status);
            }
            Thread.sleep(3000);  // the model's own steps
            for (RecordBytes record : crafted()) {
                assertNotEquals(0, ServiceControl.postEvent(1, record.toByteArray()), record.toString());
            }
            Thread.sleep(600);
            assertEquals(0, api.eLogoff());
            Thread.sleep(200);
            assertNotEquals(0, ServiceControl.postEvent(1,
                    new RecordBytes(275).params(7, 0, 0, 0).text(24, "end of the field run").toByteArray()));
            return heard.until(LAST);
        } finally {
            assertEquals(0, api.eCloseApi());
        }
    }

    private static List<String> replay(Heard heard) throws InterruptedException {
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(heard.listener);
        assertEquals(0, api.eOpenApi());
        try {
            assertTrue(Simulation.isRunning());
            // Requests are served but tell nothing: what they told in the field is on the timeline.
            assertEquals(0, api.eLogon("dispatcher", "secret", "", ""));
            heard.until(LAST);
            Thread.sleep(2 * TICK_MS);  // nothing more may come after the recording's end
            return heard.until(LAST);
        } finally {
            assertEquals(0, api.eCloseApi());
        }
    }

    private static List<String> statements(Path file) throws Exception {
        return Files.readAllLines(file, StandardCharsets.UTF_8).stream()
                .filter(line -> !line.isEmpty() && !line.startsWith("#"))
                .collect(Collectors.toList());
    }

    private static long timeOf(String line) {
        return Long.parseLong(line.split(" ", 3)[1]);
    }

    private static String withoutTime(String line) {
        return line.split(" ", 3)[2];
    }

    @Test
    void aRecordingReplaysAsItWasHeardAndRecordsAgainAsItWas(@TempDir Path folder) throws Exception {
        Path field = folder.resolve("field.scenario");
        System.setProperty(ScenarioRecorder.PROPERTY, field.toString());
        Simulation.useBuiltIn(20261222L);
        Heard inTheField = new Heard();
        List<String> heardThere = fieldRun(inTheField);

        Path again = folder.resolve("replayed.scenario");
        System.setProperty(ScenarioRecorder.PROPERTY, again.toString());
        Simulation.useScenario(field, 1);  // another seed: nothing of the model's own may come in
        Heard atTheDesk = new Heard();
        List<String> heardHere = replay(atTheDesk);
        assertEquals(heardThere, heardHere, "the same callbacks with the same values, in order");

        List<String> recorded = statements(field);
        List<String> rerecorded = statements(again);
        assertEquals(Arrays.asList("recorded on", "answers off", "builtin off", "start open"), recorded.subList(0, 4));
        assertEquals(heardThere.size() + 4, recorded.size(), "one line per event");
        assertEquals(recorded.size(), rerecorded.size());
        for (int i = 0; i < recorded.size(); i++) {
            String there = recorded.get(i);
            String here = rerecorded.get(i);
            if (i < 4) {
                assertEquals(there, here);
                continue;
            }
            assertEquals(withoutTime(there), withoutTime(here), "line " + i);
            assertTrue(Math.abs(timeOf(there) - timeOf(here)) <= TICK_MS,
                    "line " + i + " replayed at " + timeOf(here) + " ms, recorded at " + timeOf(there) + " ms");
        }
        assertEquals(0, timeOf(recorded.get(4)), "times count from the first event");
        assertTrue(timeOf(recorded.get(recorded.size() - 1)) >= 3000, "the times span the run: " + recorded);

        Set<String> kinds = recorded.stream().skip(4).map(line -> line.split(" ", 4)[2]).collect(Collectors.toCollection(TreeSet::new));
        assertEquals(36, kinds.size(), kinds.toString());
        assertTrue(heardThere.stream().filter(e -> e.startsWith("onSignalStrength(1001, 0,")).count() >= 2,
                "the model's own steps are in the run: " + heardThere);
        assertTrue(heardThere.contains("onLogon(0, 0, dispatcher)"), heardThere.toString());
    }

    /** The library's event thread is attached afresh for each session: that is how sessions are told apart. */
    @Test
    void eachSessionOfOneObjectIsRecordedIntoAFileOfItsOwn(@TempDir Path folder) throws Exception {
        Path field = folder.resolve("two.scenario");
        System.setProperty(ScenarioRecorder.PROPERTY, field.toString());
        eWirelessAPI api = new eWirelessAPI();
        for (int session = 1; session <= 2; session++) {
            Simulation.useScenarioText("sessions", "answers off\nat 0 NetworkMessage handle=" + session + " text=\"session "
                    + session + "\"\nat 50 NetworkMessage handle=7 text=\"end of the field run\"\n", 1);
            Heard heard = new Heard();
            api.addListener(heard.listener);
            assertEquals(0, api.eOpenApi());
            try {
                heard.until(LAST);
            } finally {
                assertEquals(0, api.eCloseApi());
                api.removeListener(heard.listener);
            }
        }
        Path[] files = {field, folder.resolve("two-2.scenario")};
        for (int session = 1; session <= 2; session++) {
            List<String> lines = statements(files[session - 1]);
            assertEquals(Arrays.asList("NetworkMessage handle=" + session + " text=\"session " + session + "\"",
                    "NetworkMessage handle=7 text=\"end of the field run\""),
                    lines.subList(4, lines.size()).stream().map(RecordingRoundTripTest::withoutTime)
                            .collect(Collectors.toList()), files[session - 1].toString());
        }
    }
}
