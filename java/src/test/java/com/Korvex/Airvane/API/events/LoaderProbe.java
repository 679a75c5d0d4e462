package com.Korvex.Airvane.API.events;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertSame;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.events.EventRows.Row;
import com.Korvex.Airvane.API.test.AnyListener;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;

/**
 * Every row of the event table in one session, for a class loader of an application's own: loaded
 * through that loader together with the API classes, it checks that each event arrives with its values
 * and that every value object is of the API loader's classes. Called by reflection from the loader's
 * creator, which shares nothing with it but the JDK and JUnit.
 */
public final class LoaderProbe {
    private static final int WAIT_MS = 20000;

    private LoaderProbe() {
    }

    /** Fails with the first difference; returns the loader that defined the API classes. */
    public static ClassLoader deliverEveryEvent() {
        eWirelessAPI.requireLibrary();
        ServiceControl.load();
        ServiceControl.reset();
        List<Object[]> heard = new CopyOnWriteArrayList<>();
        List<String> methods = new CopyOnWriteArrayList<>();
        List<Throwable> listenerErrors = new CopyOnWriteArrayList<>();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(AnyListener.of("probe", (method, arguments) -> {
            methods.add(method.getName());
            heard.add(arguments);
        }));
        api.setListenerErrorHandler((callback, listener, error) -> listenerErrors.add(error));
        assertEquals(0, api.eOpenApi());
        int posted = 0;
        try {
            long message = 1;
            for (Row row : EventRows.rows()) {
                assertTrue(ServiceControl.postEvent(message++, row.record().toByteArray()) > 0, "the post failed");
                posted++;
            }
            assertTrue(ServiceControl.waitAllFreed(WAIT_MS), "every record was handed back");
        } finally {
            assertEquals(0, api.eCloseApi());
        }
        List<Row> rows = EventRows.rows();
        assertEquals(rows.size(), methods.size(), "listener calls " + methods);
        for (int i = 0; i < rows.size(); i++) {
            EventRows.assertHeard(rows.get(i), methods.get(i), heard.get(i));
        }
        assertEquals(new ArrayList<Throwable>(), listenerErrors, "listener failures");
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(posted, ledger.freedOnce(), "every record is handed back once: " + ledger);
        assertEquals(0, ledger.freedMore() + ledger.unknownFrees(), ledger.toString());
        assertSame(LoaderProbe.class.getClassLoader(), eWirelessAPI.class.getClassLoader(),
                "the API classes come from the probe's loader");
        ServiceControl.reset();
        return eWirelessAPI.class.getClassLoader();
    }
}
