package com.Korvex.Airvane.API.soak;

import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.AnyListener;

import java.util.concurrent.Semaphore;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicLong;
import java.util.function.BiConsumer;

/**
 * A listener that counts every event it hears, tells the markers apart (and counts them separately), and
 * hands every other event to an optional action, which runs on the event thread.
 */
final class CountingListener {
    static final long GENEROUS_MILLIS = 20_000;

    final AtomicLong events = new AtomicLong();
    private final Semaphore markers = new Semaphore(0);
    volatile BiConsumer<String, Object[]> action;

    final eWirelessListener listener =
            AnyListener.of("counting listener", (method, arguments) -> heard(method.getName(), arguments));

    private void heard(String method, Object[] arguments) {
        if (method.equals("onNetworkInRange") && (Integer) arguments[0] == SoakRecords.MARKER) {
            markers.release();
            return;
        }
        events.incrementAndGet();
        BiConsumer<String, Object[]> then = action;
        if (then != null) {
            then.accept(method, arguments);
        }
    }

    /** Waits for one more marker; false when none came in time. */
    boolean awaitMarker() throws InterruptedException {
        return markers.tryAcquire(GENEROUS_MILLIS, TimeUnit.MILLISECONDS);
    }
}
