package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

/** Runs the event delivery and request native benchmarks (scripts/bench.sh runs MemoryBench in a JVM of its own). */
public final class BenchMain {
    private BenchMain() {
    }

    public static void main(String[] args) throws Exception {
        eWirelessAPI.requireLibrary();
        ServiceControl.load();
        String only = args.length > 0 ? args[0] : "all";
        if (only.equals("all") || only.equals("events")) {
            EventDeliveryBench.run();
        }
        if (only.equals("all") || only.equals("requests")) {
            RequestNativeBench.run();
        }
        if (only.equals("servicehost")) {
            ServiceHostBench.run();
        }
        if (only.equals("servicehost-child")) {
            ServiceHostBench.child();
        }
        if (only.equals("memory")) {
            MemoryBench.run();
        }
    }
}
