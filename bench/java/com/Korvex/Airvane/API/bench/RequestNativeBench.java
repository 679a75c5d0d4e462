package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.Arrays;

/**
 * The cost of one eGetSignalQuality round trip from Java (the handle read through the Java accessor, the
 * service call, the status back), against: the floor (a native making the same accessor call and service
 * call and nothing else), a plain JNI native that takes an int and returns it, and the same service
 * operation called from Java through JNA direct mapping. The stand-in logs every call; its log is
 * emptied between rounds, outside the clock.
 */
final class RequestNativeBench {
    private static final int CALLS = 500_000;
    private static final int ROUNDS = 9;

    private RequestNativeBench() {
    }

    interface Call {
        int run(eInterfaceHandle handle);
    }

    static double nanosPerCall(Call call) {
        eInterfaceHandle handle = new eInterfaceHandle(7);
        double[] nanos = new double[ROUNDS];
        long sink = 0;
        for (int round = 0; round < ROUNDS; round++) {
            ServiceControl.reset();
            long start = System.nanoTime();
            for (int i = 0; i < CALLS; i++) {
                sink += call.run(handle);
            }
            nanos[round] = (System.nanoTime() - start) / (double) CALLS;
        }
        ServiceControl.reset();
        if (sink == Long.MIN_VALUE) {
            System.out.println(sink);  // keeps the results alive
        }
        Arrays.sort(nanos);
        return nanos[ROUNDS / 2];
    }

    static void run() {
        eWirelessAPI api = new eWirelessAPI();
        Call bridge = api::eGetSignalQuality;
        Call floor = JniBaselines::signalQualityFloor;
        Call plain = handle -> JniBaselines.identity(handle.getInterfaceHandle());
        Call jna = handle -> JnaEventLoop.Service.eGetSignalQuality(handle.getInterfaceHandle());
        for (Call call : new Call[] {bridge, floor, plain, jna}) {
            nanosPerCall(call);  // warm up
        }
        double bridgeNanos = nanosPerCall(bridge);
        double floorNanos = nanosPerCall(floor);
        double plainNanos = nanosPerCall(plain);
        double jnaNanos = nanosPerCall(jna);
        Call service = handle -> JniBaselines.serviceOnly(7);
        nanosPerCall(service);
        double serviceNanos = nanosPerCall(service);
        Table table = new Table("Request native eGetSignalQuality: " + CALLS + " calls, median of " + ROUNDS + " rounds",
                "call", "per call", "bridge / this", "target");
        table.row("bridge: eGetSignalQuality from Java", Table.nanos(bridgeNanos), "1.00", "");
        table.row("floor: accessor call + service call in a native", Table.nanos(floorNanos),
                Table.ratio(bridgeNanos / floorNanos), "<= 1.2 " + Table.verdict(bridgeNanos / floorNanos <= 1.2));
        table.row("plain JNI native int -> int (no service call)", Table.nanos(plainNanos),
                Table.ratio(bridgeNanos / plainNanos), "");
        table.row("JNA direct mapping of eGetSignalQuality", Table.nanos(jnaNanos), Table.ratio(bridgeNanos / jnaNanos), "");
        table.row("the stand-in's eGetSignalQuality alone, from a native", Table.nanos(serviceNanos), "", "");
        table.row("beyond the service call: bridge " + Table.nanos(bridgeNanos - serviceNanos) + ", floor "
                + Table.nanos(floorNanos - serviceNanos), "", Table.ratio((bridgeNanos - serviceNanos)
                / (floorNanos - serviceNanos)), "");
        table.print();
    }
}
