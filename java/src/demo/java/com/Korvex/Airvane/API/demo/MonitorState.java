package com.Korvex.Airvane.API.demo;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.Collections;
import java.util.Deque;
import java.util.List;
import java.util.function.Consumer;

/**
 * What the monitor knows, as the events told it. Written by the event thread, read by the thread that
 * draws; every method holds the object's lock.
 */
final class MonitorState {
    static final int HISTORY = 40;
    static final int LAST_EVENTS = 8;

    private final long startNanos = System.nanoTime();
    private final Deque<String> lastEvents = new ArrayDeque<>();
    private final Deque<Integer> signalHistory = new ArrayDeque<>();
    private Consumer<String> eventSink = line -> { };
    private long eventCount;

    List<String> adapters = new ArrayList<>();
    int adapterInUse = -1;
    List<String> networks = new ArrayList<>();  // "FieldNet: Radio1, Radio2"
    String user;
    Integer logonResult;
    String connection;  // of the interface the monitor opened
    String interfaceName;
    int handle;
    Integer openResult;
    String address;
    String gateway;
    Integer signal;
    Integer dbm;
    Integer quality;
    Integer frameErrors;
    Integer battery;
    Integer minutesLeft;
    Integer batteryMode;
    Boolean inRange;
    Boolean loggedOn;
    Boolean transmitter;
    Boolean congested;
    long packetsSent;
    long bytesSent;
    long packetsReceived;
    long bytesReceived;
    long failures;
    String lastMessage;
    boolean shutDown;

    /** Who hears of each event line as it comes (plain output prints it); the default drops it. */
    synchronized void onEvent(Consumer<String> sink) {
        eventSink = sink;
    }

    synchronized double seconds() {
        return (System.nanoTime() - startNanos) / 1e9;
    }

    /** Records one event line, "  1.234s  SignalStrength  62 % (-74 dBm)". */
    synchronized void event(String name, String description) {
        String line = String.format(java.util.Locale.ROOT, "%8.3fs  %-24s %s", seconds(), name, description);
        ++eventCount;
        lastEvents.addLast(line);
        while (lastEvents.size() > LAST_EVENTS) {
            lastEvents.removeFirst();
        }
        eventSink.accept(line);
        notifyAll();
    }

    synchronized void signal(int percent, int decibels) {
        signal = percent;
        dbm = decibels;
        signalHistory.addLast(percent);
        while (signalHistory.size() > HISTORY) {
            signalHistory.removeFirst();
        }
    }

    synchronized List<Integer> signalHistory() {
        return Collections.unmodifiableList(new ArrayList<>(signalHistory));
    }

    synchronized List<String> lastEvents() {
        return new ArrayList<>(lastEvents);
    }

    synchronized long eventCount() {
        return eventCount;
    }

    /** Waits until {@code done} holds (checked whenever an event arrives), at most {@code millis}. */
    synchronized boolean await(java.util.function.BooleanSupplier done, long millis) throws InterruptedException {
        long end = System.nanoTime() + millis * 1_000_000L;
        while (!done.getAsBoolean()) {
            long left = (end - System.nanoTime()) / 1_000_000L;
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }
}
