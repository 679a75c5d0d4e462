package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eConnectionInfo;
import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.io.BufferedReader;
import java.io.File;
import java.io.InputStreamReader;
import java.lang.management.ManagementFactory;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The service in its own process (lumapihost, -Dlumapij.serviceHost=process) against the service in the
 * JVM's: events per second of a burst of plain events (279 NetworkInRange) and of object events (262
 * ConnectionInfo) that the service posts in one go, the clock running from the request to post them to
 * the last callback, median of the rounds; and the round trip of one request (eGetSignalQuality from
 * Java, each call timed on its own), median and 99th percentile. This JVM measures in-process, then
 * starts a second JVM on the same class path through the host and prints both in one table.
 */
final class ServiceHostBench {
    private static final int BURST = 50_000;
    private static final int ROUNDS = 11;
    private static final int WARM_REQUESTS = 20_000;
    private static final int REQUESTS = 100_000;

    record Figures(double plainPerSecond, double objectPerSecond, double medianNanos, double p99Nanos) {
    }

    private ServiceHostBench() {
    }

    /** Events per second of bursts of `code`, median of the rounds after one to warm up. */
    private static double burstRate(CountDownLatch[] burst, int code) throws InterruptedException {
        byte[] record = Records.record(code, 1);
        double[] rates = new double[ROUNDS + 1];
        for (int round = 0; round <= ROUNDS; round++) {  // round 0 warms up
            burst[0] = new CountDownLatch(BURST);
            long start = System.nanoTime();
            if (ServiceControl.postEvents(1, record, BURST) != BURST) {
                throw new IllegalStateException("the burst was not posted whole");
            }
            if (!burst[0].await(120, TimeUnit.SECONDS)) {
                throw new IllegalStateException("the burst did not arrive");
            }
            rates[round] = BURST / ((System.nanoTime() - start) / 1e9);
            ServiceControl.reset();
        }
        double[] measured = Arrays.copyOfRange(rates, 1, rates.length);
        Arrays.sort(measured);
        return measured[measured.length / 2];
    }

    static Figures measure() throws InterruptedException {
        eWirelessAPI api = new eWirelessAPI();
        CountDownLatch[] burst = new CountDownLatch[1];
        api.addListener(new eWirelessListener() {
            @Override
            public void onNetworkInRange(int param1) {
                burst[0].countDown();
            }

            @Override
            public void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
                burst[0].countDown();
            }
        });
        ServiceControl.reset();
        if (api.eOpenApi() != 0) {
            throw new IllegalStateException("eOpenApi failed");
        }
        double plain = burstRate(burst, Records.IN_RANGE);
        double object = burstRate(burst, Records.CONNECTION_INFO);

        eInterfaceHandle handle = new eInterfaceHandle(7);
        long sink = 0;
        for (int i = 0; i < WARM_REQUESTS; i++) {
            sink += api.eGetSignalQuality(handle);
        }
        ServiceControl.reset();
        long[] nanos = new long[REQUESTS];
        for (int i = 0; i < REQUESTS; i++) {
            long start = System.nanoTime();
            sink += api.eGetSignalQuality(handle);
            nanos[i] = System.nanoTime() - start;
        }
        api.eCloseApi();
        ServiceControl.reset();
        if (sink == Long.MIN_VALUE) {
            System.out.println(sink);  // keeps the results alive
        }
        Arrays.sort(nanos);
        return new Figures(plain, object, nanos[REQUESTS / 2], nanos[REQUESTS * 99 / 100]);
    }

    /** The second JVM's part: its figures on one line. */
    static void child() throws InterruptedException {
        Figures f = measure();
        System.out.println("figures " + f.plainPerSecond() + " " + f.objectPerSecond() + " " + f.medianNanos() + " "
                + f.p99Nanos());
    }

    static void run() throws Exception {
        Figures inProcess = measure();
        Figures host = throughTheHost();
        Table table = new Table("Through the service host (lumapihost) and in-process: bursts of " + BURST
                + " events posted at once, median of " + ROUNDS + " rounds; " + REQUESTS
                + " eGetSignalQuality round trips", "service", "plain events/s", "host / in-process",
                "target >= 0.8", "object events/s", "host / in-process", "target >= 0.7", "request median",
                "request p99");
        table.row("in the JVM's process", Table.rate(inProcess.plainPerSecond()), "", "",
                Table.rate(inProcess.objectPerSecond()), "", "", Table.micros(inProcess.medianNanos()),
                Table.micros(inProcess.p99Nanos()));
        double plain = host.plainPerSecond() / inProcess.plainPerSecond();
        double object = host.objectPerSecond() / inProcess.objectPerSecond();
        table.row("through the service host", Table.rate(host.plainPerSecond()), Table.ratio(plain),
                Table.verdict(plain >= 0.8), Table.rate(host.objectPerSecond()), Table.ratio(object),
                Table.verdict(object >= 0.7), Table.micros(host.medianNanos()), Table.micros(host.p99Nanos()));
        table.print();
    }

    private static Figures throughTheHost() throws Exception {
        List<String> command = new ArrayList<>();
        command.add(new File(System.getProperty("java.home"), "bin/java").getPath());
        command.addAll(ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.add("-Dlumapij.serviceHost=process");
        command.addAll(List.of("-cp", System.getProperty("java.class.path"), BenchMain.class.getName(), "servicehost-child"));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        String figures = null;
        List<String> output = new ArrayList<>();
        try (BufferedReader in = new BufferedReader(new InputStreamReader(child.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line; (line = in.readLine()) != null;) {
                output.add(line);
                if (line.startsWith("figures ")) {
                    figures = line;
                }
            }
        }
        if (child.waitFor() != 0 || figures == null) {
            throw new IllegalStateException("the benchmark through the host failed:\n" + String.join("\n", output));
        }
        String[] values = figures.split(" ");
        return new Figures(Double.parseDouble(values[1]), Double.parseDouble(values[2]), Double.parseDouble(values[3]),
                Double.parseDouble(values[4]));
    }
}
