package com.Korvex.Airvane.API.test;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.logging.Handler;
import java.util.logging.Level;
import java.util.logging.LogRecord;
import java.util.logging.Logger;

/**
 * Collects what the API classes log to their logger while it is open, instead of the console; closing
 * restores the logger as it was.
 */
public final class LogCapture extends Handler implements AutoCloseable {
    public static final String LOGGER_NAME = "com.Korvex.Airvane.API";

    private final Logger logger = Logger.getLogger(LOGGER_NAME);
    private final boolean usedParents;
    private final Level level;
    private final List<LogRecord> records = new ArrayList<>();

    public LogCapture() {
        usedParents = logger.getUseParentHandlers();
        level = logger.getLevel();
        setLevel(Level.ALL);
        logger.addHandler(this);
        logger.setUseParentHandlers(false);
        logger.setLevel(Level.ALL);
    }

    @Override
    public synchronized void publish(LogRecord record) {
        records.add(record);
        notifyAll();
    }

    /** A copy of what was logged so far. */
    public synchronized List<LogRecord> records() {
        return new ArrayList<>(records);
    }

    /** Waits until {@code count} records were logged (the wait only bounds a hang); what was logged. */
    public synchronized List<LogRecord> await(int count, long timeoutMillis) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(timeoutMillis);
        long left;
        while (records.size() < count && (left = deadline - System.nanoTime()) > 0) {
            TimeUnit.NANOSECONDS.timedWait(this, left);
        }
        return new ArrayList<>(records);
    }

    @Override
    public void flush() {
    }

    @Override
    public void close() {
        logger.removeHandler(this);
        logger.setUseParentHandlers(usedParents);
        logger.setLevel(level);
    }
}
