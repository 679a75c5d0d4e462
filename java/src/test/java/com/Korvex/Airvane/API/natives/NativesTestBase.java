package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceCall;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.util.List;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;

/**
 * Tests of the request natives through the Java classes against the stand-in service: a fresh stand-in
 * before every test, and afterwards every event record handed back exactly once.
 */
abstract class NativesTestBase {
    /** Bounds a wait that only guards against a hang; nothing asserts how long anything took. */
    static final int GENEROUS_MILLIS = 20_000;

    final eWirelessAPI api = new eWirelessAPI();

    @BeforeEach
    void freshService() {
        TestLibraries.requireBridge();
        ServiceControl.reset();
    }

    @AfterEach
    void everyRecordHandedBackOnce() {
        if (!TestLibraries.file("lumapictl").isFile()) {
            return;
        }
        assertTrue(ServiceControl.waitAllFreed(GENEROUS_MILLIS), "records still held by the bridge");
        ServiceLedger ledger = ServiceControl.ledger();
        assertEquals(ledger.posted(), ledger.freedOnce(), ledger.toString());
        assertEquals(0, ledger.freedMore() + ledger.unknownFrees(), ledger.toString());
        assertEquals(0, ServiceControl.damagedRecords());
        ServiceControl.reset();
    }

    /** The one call the service received; fails unless there was exactly one. */
    static ServiceCall onlyCall() {
        List<ServiceCall> calls = ServiceControl.calls();
        assertEquals(1, calls.size(), () -> "service calls: " + calls);
        return calls.get(0);
    }

    /** Calls native {@code name} of eWirelessAPI with parameters of {@code types}, as Java code would. */
    static int call(eWirelessAPI api, String name, Class<?>[] types, Object... arguments) throws Throwable {
        Method method = eWirelessAPI.class.getMethod(name, types);
        try {
            return (Integer) method.invoke(api, arguments);
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }

    /** A record of the service: Type and the four parameters, little-endian, and a zero TextLength. */
    static byte[] record(int type, int param1) {
        byte[] bytes = new byte[24];
        putInt(bytes, 0, type);
        putInt(bytes, 4, param1);
        return bytes;
    }

    private static void putInt(byte[] bytes, int offset, int value) {
        for (int i = 0; i < 4; i++) {
            bytes[offset + i] = (byte) (value >>> (8 * i));
        }
    }
}
