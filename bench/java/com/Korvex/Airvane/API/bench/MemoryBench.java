package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * Resident size of the JVM after 10,000 and after 1,000,000 delivered events, and after 1,000 open/close
 * cycles. Run in a JVM of its own with a fixed, pre-touched heap, so that what grows is native memory. The
 * stand-in lets go of its records in batches, once they are all back.
 */
final class MemoryBench {
    private static final int BATCH = 10_000;

    private MemoryBench() {
    }

    static long residentKiB() throws IOException {
        for (String line : Files.readAllLines(Path.of("/proc/self/status"))) {
            if (line.startsWith("VmRSS:")) {
                return Long.parseLong(line.replaceAll("[^0-9]", ""));
            }
        }
        throw new IOException("no VmRSS in /proc/self/status");
    }

    private static void deliver(eWirelessAPI api, DeliveryListener listener, int events) {
        for (int done = 0; done < events; done += BATCH) {
            long before = listener.heard;
            for (int i = 0; i < BATCH; i++) {
                int code = Records.CODES[i % Records.CODES.length];
                if (ServiceControl.postEvent(1, Records.record(code, i)) == 0) {
                    throw new IllegalStateException("not posted");
                }
            }
            listener.awaitHeard(before + BATCH);
            if (!ServiceControl.waitAllFreed(60_000)) {
                throw new IllegalStateException("records were not handed back");
            }
            ServiceControl.reset();
        }
    }

    static void run() throws IOException {
        ServiceControl.reset();
        DeliveryListener listener = new DeliveryListener();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(listener);
        long start = residentKiB();
        api.eOpenApi();
        // As asked: from a cold start. The JVM still compiles and the allocators still grow meanwhile.
        deliver(api, listener, 10_000);
        long cold10k = residentKiB();
        deliver(api, listener, 990_000);
        long cold1m = residentKiB();
        // The same span once warm: what a leak per event would show.
        deliver(api, listener, 10_000);
        long warm10k = residentKiB();
        deliver(api, listener, 1_000_000);
        long warm1m = residentKiB();
        api.eCloseApi();
        long afterEvents = residentKiB();
        cycles(1000);
        long after1000 = residentKiB();
        cycles(1000);
        long after2000 = residentKiB();
        ServiceControl.reset();

        long coldGrowth = cold1m - cold10k;
        long warmGrowth = warm1m - warm10k;
        // Run once more with -Xint, the same figures without what the JIT compiler takes while it warms up.
        boolean interpreted = System.getProperty("java.vm.info", "").contains("interpreted");
        String title = "Memory: resident size of the JVM (fixed, pre-touched heap"
                + (interpreted ? "; -Xint: no JIT compiler, whose warm-up is left out)" : ")");
        Table table = new Table(title, "point", "resident", "change", "target <= 2048 KiB");
        table.row("before the session", start + " KiB", "", "");
        table.row("after 10,000 events", cold10k + " KiB", "", "");
        table.row("after 1,000,000 events", cold1m + " KiB", String.format("%+d KiB since 10,000", coldGrowth),
                Table.verdict(coldGrowth <= 2048));
        table.row("warm: after 10,000 more events", warm10k + " KiB", "", "");
        table.row("warm: after 1,000,000 more events", warm1m + " KiB",
                String.format("%+d KiB since 10,000 more", warmGrowth), Table.verdict(warmGrowth <= 2048));
        table.row("after 1,000 open/close cycles", after1000 + " KiB",
                String.format("%+d KiB since the close", after1000 - afterEvents), "");
        table.row("after 1,000 more cycles", after2000 + " KiB", String.format("%+d KiB", after2000 - after1000), "");
        table.print();
    }

    private static void cycles(int count) {
        for (int cycle = 0; cycle < count; cycle++) {
            eWirelessAPI session = new eWirelessAPI();
            session.eOpenApi();
            session.eCloseApi();
        }
    }
}
