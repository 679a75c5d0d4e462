package com.Korvex.Airvane.API.natives;

import static org.junit.jupiter.api.Assertions.assertEquals;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.test.ServiceCall;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.ArrayList;
import java.util.List;
import java.util.stream.Stream;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.Arguments;
import org.junit.jupiter.params.provider.MethodSource;

/** The natives that forward a handle, or nothing, to one service operation and return its status unchanged. */
class HandleNativesTest extends NativesTestBase {

    /** Each reaches the service operation of its own name; eGetNetworkCapabilities too. */
    static final List<String> HANDLE_NATIVES = List.of(
            "eCloseInterface", "eDisableTransmitter", "eEnableTransmitter", "eGetBatteryMode", "eGetBatteryStrength",
            "eGetNetworkCapabilities", "eGetNetworkSpecific", "eGetNetworkStatus", "eGetRFModemStatistics",
            "eGetRFModemStatus", "eGetSignalQuality", "eGetSignalStrength", "eResetStatistics", "eResumeInterface",
            "eSendRedialMessage", "eSetActiveInterface", "eSuspendInterface");

    static final int[] STATUSES = {0, 35, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};

    static Stream<Arguments> handleNativesAndStatuses() {
        List<Arguments> cases = new ArrayList<>();
        for (String name : HANDLE_NATIVES) {
            for (int status : STATUSES) {
                cases.add(Arguments.of(name, status));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} -> {1}")
    @MethodSource("handleNativesAndStatuses")
    void reachesItsOperationWithTheHandle(String name, int status) throws Throwable {
        int handle = status < 0 ? -0x5A5A01 : 0x5A5A01;
        ServiceControl.setStatus(name, status, 1);

        assertEquals(status, call(api, name, new Class<?>[] {eInterfaceHandle.class}, new eInterfaceHandle(handle)));

        ServiceCall call = onlyCall();
        assertEquals(name, call.operation());
        assertEquals(1, call.argumentCount());
        assertEquals(handle, call.intArg(0));
    }

    static Stream<Arguments> serviceWideNativesAndStatuses() {
        List<Arguments> cases = new ArrayList<>();
        for (String name : List.of("eGetConnectionInfo", "eLogoff", "eShutdown")) {
            for (int status : STATUSES) {
                cases.add(Arguments.of(name, status));
            }
        }
        return cases.stream();
    }

    @ParameterizedTest(name = "{0} -> {1}")
    @MethodSource("serviceWideNativesAndStatuses")
    void serviceWideNativesPassNoArgument(String name, int status) throws Throwable {
        ServiceControl.setStatus(name, status, 1);

        assertEquals(status, call(api, name, new Class<?>[0]));

        ServiceCall call = onlyCall();
        assertEquals(name, call.operation());
        assertEquals(0, call.argumentCount());
    }

    @Test
    void setBatteryModePassesHandleAndModeUnchanged() {
        int[][] cases = {{1, 0, 0}, {2, 3, 35}, {-3, -1, -1}, {4, Integer.MIN_VALUE, Integer.MIN_VALUE},
            {Integer.MIN_VALUE, Integer.MAX_VALUE, Integer.MAX_VALUE}};
        for (int[] c : cases) {
            ServiceControl.reset();
            ServiceControl.setStatus("eSetBatteryMode", c[2], 1);

            assertEquals(c[2], api.eSetBatteryMode(new eInterfaceHandle(c[0]), c[1]));

            ServiceCall call = onlyCall();
            assertEquals("eSetBatteryMode", call.operation());
            assertEquals(c[0], call.intArg(0));
            assertEquals(c[1], call.intArg(1));
        }
    }

    @Test
    void getActiveInterfaceStoresTheAnswerOrZeroWhateverTheStatus() {
        record Case(boolean stores, int stored, int status, int expected) {
        }
        for (Case c : List.of(new Case(true, 0x1234, 0, 0x1234), new Case(true, -77, 35, -77),
                new Case(false, 0, 0, 0), new Case(false, 0, Integer.MIN_VALUE, 0))) {
            ServiceControl.reset();
            ServiceControl.setActiveHandle(c.stored(), c.stores());
            ServiceControl.setStatus("eGetActiveInterface", c.status(), 1);
            eInterfaceHandle target = new eInterfaceHandle(4242);

            assertEquals(c.status(), api.eGetActiveInterface(target), c.toString());

            assertEquals(c.expected(), target.getInterfaceHandle(), c.toString());
            assertEquals("eGetActiveInterface", onlyCall().operation());
        }
    }

    /** The accessors are looked up on the object's own class: an override is what the bridge calls. */
    @Test
    void aSubclassesAccessorsAreTheOnesUsed() {
        eInterfaceHandle shifted = new eInterfaceHandle(1) {
            @Override
            public int getInterfaceHandle() {
                return 7000 + super.getInterfaceHandle();
            }

            @Override
            public void setInterfaceHandle(int interfaceHandle) {
                super.setInterfaceHandle(-interfaceHandle);
            }
        };
        ServiceControl.setActiveHandle(33, true);

        assertEquals(0, api.eResumeInterface(shifted));
        assertEquals(0, api.eGetActiveInterface(shifted));

        assertEquals(7001, ServiceControl.call(0).intArg(0));
        assertEquals(-33, shifted.getInterfaceHandle() - 7000);
    }
}
