package com.Korvex.Airvane.API.events;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import java.util.concurrent.CopyOnWriteArrayList;
import java.util.stream.Collectors;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.events.EventRows.Row;
import com.Korvex.Airvane.API.events.EventRows.ValueOf;
import com.Korvex.Airvane.API.test.AnyListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;
import com.Korvex.Airvane.API.test.TraceLine;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

/**
 * Every row of the event table, posted as raw bytes through the stand-in service, reaches the listener of
 * a real eWirelessAPI on the real virtual machine with its arguments in order; the record is handed back
 * once and only the message line is traced. (Missing callbacks and value classes cannot be arranged here,
 * since the bridge binds to the real classes by name: the C++ tests cover them on the fake virtual machine.)
 */
class EventCatalogueTest {
    private static final int WAIT_MS = 20000;
    private static final int TRACE_LEVEL_ON = 3;

    record Heard(String method, Object[] arguments, Thread thread) {
    }

    /** Records every listener method called on it, with the thread it ran on. */
    private final List<Heard> heard = new CopyOnWriteArrayList<>();
    private final eWirelessListener recorder = AnyListener.of("recorder",
            (method, arguments) -> heard.add(new Heard(method.getName(), arguments, Thread.currentThread())));
    private final List<Throwable> listenerErrors = new CopyOnWriteArrayList<>();
    private eWirelessAPI api;
    private int posted;
    private long nextMessage = 1;

    static List<Row> rows() {
        return EventRows.rows();
    }

    @BeforeEach
    void openSession() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
        ServiceControl.clearTrace();
        ServiceControl.setTraceLevel(TRACE_LEVEL_ON);
        api = new eWirelessAPI();
        api.addListener(recorder);
        api.setListenerErrorHandler((callback, listener, error) -> listenerErrors.add(error));
        assertEquals(0, api.eOpenApi());
    }

    @AfterEach
    void closeSession() {
        if (api == null) {
            return;
        }
        try {
            assertEquals(0, api.eCloseApi());
            ServiceLedger ledger = ServiceControl.ledger();
            assertEquals(posted, ledger.posted(), "records posted");
            assertEquals(posted, ledger.freedOnce(), "every record is handed back once");
            assertEquals(0, ledger.neverFreed());
            assertEquals(0, ledger.freedMore());
            assertEquals(0, ledger.unknownFrees());
            assertEquals(0, ServiceControl.damagedRecords());
            assertEquals(List.of(), listenerErrors, "listener failures");
        } finally {
            ServiceControl.setTraceLevel(0);
            ServiceControl.reset();
        }
    }

    /** Posts the record and returns the trace line its dispatch must write. */
    private TraceLine post(RecordBytes record) {
        long message = nextMessage++;
        int id = ServiceControl.postEvent(message, record.toByteArray());
        assertTrue(id > 0, "the post failed");
        posted++;
        return new TraceLine("LUMAPIJ",
                String.format("API Message %d - %d.", (int) message, (int) ServiceControl.recordAddress(id)));
    }

    private static void assertArguments(Row row, Heard call) {
        EventRows.assertHeard(row, call.method(), call.arguments());
        assertNotSame(Thread.currentThread(), call.thread(), row.name() + ": delivered on the event thread");
    }

    @ParameterizedTest(name = "{0}")
    @MethodSource("rows")
    void eachRowReachesItsListenerWithItsArguments(Row row) {
        TraceLine line = post(row.record());
        assertTrue(ServiceControl.waitAllFreed(WAIT_MS), "the record was handed back");

        assertEquals(1, heard.size(), row.name() + ": listener calls " + heard);
        assertArguments(row, heard.get(0));
        assertEquals(List.of(line), ServiceControl.traceLines());
    }

    @Test
    void everyRowInOneSessionInOrder() {
        List<TraceLine> lines = new ArrayList<>();
        for (Row row : rows()) {
            lines.add(post(row.record()));
        }
        assertTrue(ServiceControl.waitAllFreed(WAIT_MS), "every record was handed back");

        assertEquals(rows().size(), heard.size(), "listener calls");
        for (int i = 0; i < heard.size(); i++) {
            assertArguments(rows().get(i), heard.get(i));
        }
        assertEquals(lines, ServiceControl.traceLines());
    }

    /** The table reaches every listener method, so every one of the 36 events is covered. */
    @Test
    void theTableCoversEveryEvent() {
        Set<String> listenerMethods = new TreeSet<>();
        for (var method : eWirelessListener.class.getMethods()) {
            listenerMethods.add(method.getName());
        }
        // Told by the library of the service host's end, not an event of the service.
        assertTrue(listenerMethods.remove("onServiceHostEnded"));
        Set<String> covered = rows().stream().map(Row::listenerMethod).collect(Collectors.toCollection(TreeSet::new));
        assertEquals(36, listenerMethods.size());
        assertEquals(listenerMethods, covered);
    }
}
