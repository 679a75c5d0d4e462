package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.util.Arrays;
import java.util.concurrent.CountDownLatch;

/**
 * Events per second from a burst that the stand-in posted to the Java listener, for a plain, a string and
 * an object event, and the latency from posting to callback at a steady rate; with the baselines measured
 * in the same run:
 *   (a) the floor: the JNI calls of one dispatch, lookups included, in a loop on one thread, no queue;
 *   (b) the same with the lookups made once: what the per-event lookups cost;
 *   (c) a JNA message loop in Java over the same Win32 layer and stand-in;
 *   (d) the floor with the service's hand-back of each record, which every delivery pays;
 *   (e) the floor on a native thread attached to the VM, as the event thread is.
 * A burst is posted while the event thread is held at a gate, so that posting is not counted; the clock
 * runs from opening the gate to the last callback.
 */
final class EventDeliveryBench {
    private static final int BURST = 100_000;
    private static final int ROUNDS = 7;
    private static final int STEADY_RATE = 20_000;  // events per second
    private static final int STEADY_EVENTS = 40_000;

    interface Receiver extends AutoCloseable {
        @Override
        void close() throws Exception;
    }

    record Figures(double perSecond, double medianNanos, double p99Nanos) {
    }

    private EventDeliveryBench() {
    }

    /** Opens the bridge's session on a new API object with the listener. */
    private static Receiver bridge(eWirelessAPI api) {
        if (api.eOpenApi() != 0) {
            throw new IllegalStateException("eOpenApi failed");
        }
        return api::eCloseApi;
    }

    private static Receiver jna(eWirelessAPI api) throws InterruptedException {
        return new JnaEventLoop(api)::close;
    }

    interface Opener {
        Receiver open(eWirelessAPI api) throws Exception;
    }

    static Figures measure(Opener opener, int code) throws Exception {
        DeliveryListener listener = new DeliveryListener();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(listener);
        ServiceControl.reset();
        try (Receiver receiver = opener.open(api)) {
            double[] rates = new double[ROUNDS];
            byte[][] records = new byte[BURST][];
            for (int i = 0; i < BURST; i++) {
                records[i] = Records.record(code, i);
            }
            for (int round = 0; round < ROUNDS; round++) {
                long before = listener.heard;
                CountDownLatch gate = new CountDownLatch(1);
                CountDownLatch atGate = new CountDownLatch(1);
                listener.atGate = atGate;
                listener.gate = gate;
                post(Records.record(Records.IN_RANGE, -1));
                atGate.await();
                for (byte[] record : records) {
                    post(record);
                }
                long start = System.nanoTime();
                gate.countDown();
                listener.awaitHeard(before + BURST);
                rates[round] = BURST / ((System.nanoTime() - start) / 1e9);
                awaitAllFreed();
                ServiceControl.reset();
            }
            long[] latencies = steady(listener, code);
            Arrays.sort(rates);
            Arrays.sort(latencies);
            return new Figures(rates[ROUNDS / 2], latencies[latencies.length / 2],
                    latencies[(int) (latencies.length * 0.99)]);
        }
    }

    /** Posts at a steady rate and returns each event's time from post to callback. */
    private static long[] steady(DeliveryListener listener, int code) throws InterruptedException {
        byte[][] records = new byte[STEADY_EVENTS][];
        for (int i = 0; i < STEADY_EVENTS; i++) {
            records[i] = Records.record(code, i);
        }
        long[] postedAt = new long[STEADY_EVENTS];
        listener.latencies = new long[STEADY_EVENTS];
        listener.postedAt = postedAt;
        long before = listener.heard;
        long interval = 1_000_000_000L / STEADY_RATE;
        long next = System.nanoTime();
        for (int i = 0; i < STEADY_EVENTS; i++) {
            while (System.nanoTime() < next) {
                Thread.onSpinWait();
            }
            postedAt[i] = System.nanoTime();
            post(records[i]);
            next += interval;
        }
        listener.awaitHeard(before + STEADY_EVENTS);
        listener.postedAt = null;
        awaitAllFreed();
        ServiceControl.reset();
        // The first tenth warms up.
        return Arrays.copyOfRange(listener.latencies, STEADY_EVENTS / 10, STEADY_EVENTS);
    }

    enum Baseline { FLOOR, FLOOR_AND_HAND_BACK, CACHED, FLOOR_ON_ATTACHED_THREAD }

    /** The baselines (a), (b), (d) and (e): events per second of the JNI calls alone, median of the rounds. */
    static double loop(int code, Baseline baseline) {
        DeliveryListener listener = new DeliveryListener();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(listener);
        double[] rates = new double[ROUNDS];
        for (int round = 0; round < ROUNDS; round++) {
            long start = System.nanoTime();
            long nanos = switch (baseline) {
                case FLOOR -> {
                    JniBaselines.fireLookingUp(api, code, BURST);
                    yield System.nanoTime() - start;
                }
                case FLOOR_AND_HAND_BACK -> {
                    JniBaselines.fireLookingUpAndHandBack(api, code, BURST);
                    yield System.nanoTime() - start;
                }
                case CACHED -> {
                    JniBaselines.fireCached(api, code, BURST);
                    yield System.nanoTime() - start;
                }
                case FLOOR_ON_ATTACHED_THREAD -> JniBaselines.fireLookingUpOnAttachedThread(api, code, BURST);
            };
            if (nanos <= 0) {
                throw new IllegalStateException("the baseline could not run");
            }
            rates[round] = BURST / (nanos / 1e9);
        }
        if (listener.heard != (long) ROUNDS * BURST) {
            throw new IllegalStateException("the baseline lost events");
        }
        Arrays.sort(rates);
        return rates[ROUNDS / 2];
    }

    private static void post(byte[] record) {
        if (ServiceControl.postEvent(1, record) == 0) {
            throw new IllegalStateException("the service has no window to post to");
        }
    }

    private static void awaitAllFreed() {
        if (!ServiceControl.waitAllFreed(60_000)) {
            throw new IllegalStateException("records were not handed back");
        }
    }

    static void run() throws Exception {
        Table table = new Table("Event delivery: burst of " + BURST + " events, median of " + ROUNDS
                + " rounds; latency at a steady " + STEADY_RATE + " events/s",
                "event", "bridge", "(a) floor", "(b) cached IDs", "(c) JNA loop", "(d) floor + hand-back",
                "(e) floor, attached thread", "bridge/(a)", "target >= 0.8", "bridge/(c)", "target >= 3", "(a)/(b)",
                "bridge/(d)", "bridge/(e)",
                "bridge median", "bridge p99", "JNA median", "JNA p99");
        for (int code : Records.CODES) {
            // Every path once to warm up, then measured.
            measure(EventDeliveryBench::bridge, code);
            measure(EventDeliveryBench::jna, code);
            for (Baseline baseline : Baseline.values()) {
                loop(code, baseline);
            }
            Figures bridge = measure(EventDeliveryBench::bridge, code);
            double floor = loop(code, Baseline.FLOOR);
            double cached = loop(code, Baseline.CACHED);
            double handBack = loop(code, Baseline.FLOOR_AND_HAND_BACK);
            double attached = loop(code, Baseline.FLOOR_ON_ATTACHED_THREAD);
            Figures jna = measure(EventDeliveryBench::jna, code);
            double toFloor = bridge.perSecond() / floor;
            double toJna = bridge.perSecond() / jna.perSecond();
            table.row(Records.name(code), Table.rate(bridge.perSecond()), Table.rate(floor), Table.rate(cached),
                    Table.rate(jna.perSecond()), Table.rate(handBack), Table.rate(attached), Table.ratio(toFloor),
                    Table.verdict(toFloor >= 0.8), Table.ratio(toJna), Table.verdict(toJna >= 3),
                    Table.ratio(floor / cached), Table.ratio(bridge.perSecond() / handBack),
                    Table.ratio(bridge.perSecond() / attached),
                    Table.micros(bridge.medianNanos()), Table.micros(bridge.p99Nanos()),
                    Table.micros(jna.medianNanos()), Table.micros(jna.p99Nanos()));
        }
        table.print();
    }
}
