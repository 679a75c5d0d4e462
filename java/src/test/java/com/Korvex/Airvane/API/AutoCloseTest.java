package com.Korvex.Airvane.API;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.function.Consumer;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.EnumSource;

/** eWirelessAPI as an AutoCloseable: what close() asks of the service, and what it means for callbacks. */
class AutoCloseTest {
    /** Waits that only bound a hang. */
    private static final long GENEROUS_MILLIS = 60_000;
    private static final int NETWORK_IN_RANGE = 279;

    @BeforeEach
    void reset() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void resetAfter() {
        ServiceControl.reset();
    }

    /** How an object is used before it is given back, and how often the service hears eCloseApi then. */
    enum Use {
        TRY_WITH_RESOURCES(1, api -> {
            try (eWirelessAPI session = api) {
                assertEquals(0, session.eOpenApi());
            }
        }),
        CLOSED_TWICE(1, api -> {
            assertEquals(0, api.eOpenApi());
            api.close();
            api.close();
        }),
        CLOSED_AFTER_ECLOSEAPI(1, api -> {
            assertEquals(0, api.eOpenApi());
            assertEquals(0, api.eCloseApi());
            api.close();
        }),
        NEVER_OPENED(0, eWirelessAPI::close),
        REOPENED_AFTER_CLOSE(2, api -> {
            assertEquals(0, api.eOpenApi());
            api.close();
            assertEquals(0, api.eOpenApi());
            api.close();
        });

        final int serviceCloses;
        final Consumer<eWirelessAPI> use;

        Use(int serviceCloses, Consumer<eWirelessAPI> use) {
            this.serviceCloses = serviceCloses;
            this.use = use;
        }
    }

    @ParameterizedTest(name = "{0}")
    @EnumSource(Use.class)
    void closeEndsTheSessionOnce(Use use) {
        eWirelessAPI api = new eWirelessAPI();
        use.use.accept(api);

        assertEquals(use.serviceCloses, ServiceControl.countCalls("eCloseApi"), () -> "calls: " + ServiceControl.calls());
        // Nothing is left open: a fresh object opens and closes a session of its own.
        try (eWirelessAPI next = new eWirelessAPI()) {
            assertEquals(0, next.eOpenApi());
        }
        assertEquals(use.serviceCloses + 1, ServiceControl.countCalls("eCloseApi"));
    }

    private static byte[] inRange(int param1) {
        return ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN).putInt(NETWORK_IN_RANGE).putInt(param1).array();
    }

    @Test
    void closeReturnsWhileACallbackRunsAndTheAnswersQueuedBehindItGoBackUnheard() throws Exception {
        CountDownLatch entered = new CountDownLatch(1);
        CountDownLatch gate = new CountDownLatch(1);
        AtomicInteger heardAfterFirst = new AtomicInteger();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                if (param1 != 1) {
                    heardAfterFirst.incrementAndGet();
                    return;
                }
                entered.countDown();
                try {
                    gate.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
        });
        assertEquals(0, api.eOpenApi());
        for (int i = 1; i <= 4; i++) {
            assertNotEquals(0, ServiceControl.postEvent(1, inRange(i)));
        }
        assertTrue(entered.await(GENEROUS_MILLIS, TimeUnit.MILLISECONDS), "the first event never arrived");

        Thread closer = new Thread(api::close, "closer");
        closer.start();
        closer.join(GENEROUS_MILLIS);
        boolean waited = closer.isAlive();
        gate.countDown();
        assertFalse(waited, "close() waited for the running callback");

        assertTrue(ServiceControl.waitAllFreed((int) GENEROUS_MILLIS), "records still outstanding");
        assertEquals(0, heardAfterFirst.get(), "answers queued behind the close reached Java");
        assertEquals(new ServiceLedger(4, 4, 0, 0, 0), ServiceControl.ledger(), "each record handed back once");
    }
}
