package com.Korvex.Airvane.API.simulation;

import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.test.AnyListener;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.function.Predicate;

/** A listener that writes down every event as one line, "onLogon(0, 0, dispatcher)", in order. */
final class EventRecorder {
    private final List<String> events = new ArrayList<>();
    private final eWirelessListener listener;

    EventRecorder() {
        listener = AnyListener.of("event recorder", (method, arguments) -> record(method.getName() + describe(arguments)));
    }

    eWirelessListener listener() {
        return listener;
    }

    private synchronized void record(String event) {
        events.add(event);
        notifyAll();
    }

    synchronized List<String> events() {
        return new ArrayList<>(events);
    }

    /** Waits until an event satisfies {@code wanted}; the events up to and with the first such one. */
    synchronized List<String> awaitEvent(Predicate<String> wanted, long timeout, TimeUnit unit)
            throws InterruptedException {
        long end = System.nanoTime() + unit.toNanos(timeout);
        for (;;) {
            for (int i = 0; i < events.size(); i++) {
                if (wanted.test(events.get(i))) {
                    return new ArrayList<>(events.subList(0, i + 1));
                }
            }
            long left = TimeUnit.NANOSECONDS.toMillis(end - System.nanoTime());
            if (left <= 0) {
                throw new AssertionError("no such event within " + timeout + " " + unit + "; events: " + events);
            }
            wait(left);
        }
    }

    private static String describe(Object[] arguments) {
        StringBuilder out = new StringBuilder("(");
        for (int i = 0; arguments != null && i < arguments.length; i++) {
            Object argument = arguments[i];
            out.append(i == 0 ? "" : ", ")
                    .append(argument instanceof byte[] ? Arrays.toString((byte[]) argument) : String.valueOf(argument));
        }
        return out.append(')').toString();
    }
}
