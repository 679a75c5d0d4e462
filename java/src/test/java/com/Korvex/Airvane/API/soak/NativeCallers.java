package com.Korvex.Airvane.API.soak;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatistics;
import com.Korvex.Airvane.API.eWirelessAPI;

import java.util.ArrayList;
import java.util.List;
import java.util.SplittableRandom;
import java.util.Vector;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.atomic.AtomicLongArray;

/** Java threads that keep calling a random mix of natives until stopped; what any of them threw is kept. */
final class NativeCallers implements AutoCloseable {
    private final List<Thread> threads = new ArrayList<>();
    private final AtomicLongArray calls;
    private final ConcurrentLinkedQueue<Throwable> failures = new ConcurrentLinkedQueue<>();
    private volatile boolean stop;

    NativeCallers(eWirelessAPI api, int count, long seed) {
        calls = new AtomicLongArray(count);
        for (int i = 0; i < count; i++) {
            final int index = i;
            Thread thread = new Thread(() -> run(api, index, new SplittableRandom(seed + index)), "caller " + i);
            threads.add(thread);
            thread.start();
        }
    }

    private void run(eWirelessAPI api, int index, SplittableRandom random) {
        eInterfaceHandle handle = new eInterfaceHandle(7);
        eStatistics statistics = new eStatistics();
        Vector<eInterfaceHandle> handles = new Vector<>();
        try {
            for (long made = 1; !stop; made++) {
                switch (random.nextInt(6)) {
                    case 0 -> api.eGetSignalQuality(handle);
                    case 1 -> api.eSetBatteryMode(handle, random.nextInt());
                    case 2 -> api.eLogon("user", "", "p\u00e4ss", "domain");
                    case 3 -> api.eOpenInterface("modem", "", handle);
                    case 4 -> api.eGetAllInterfaceHandles(handles);
                    default -> api.eGetStatistics(handle, statistics);
                }
                if (made % 64 == 0) {
                    handles.clear();  // it would only grow
                }
                calls.set(index, made);
            }
        } catch (Throwable failure) {
            failures.add(failure);
        }
    }

    /** Calls made by the thread that made the fewest. */
    long fewestCalls() {
        long fewest = Long.MAX_VALUE;
        for (int i = 0; i < calls.length(); i++) {
            fewest = Math.min(fewest, calls.get(i));
        }
        return fewest;
    }

    List<Throwable> failures() {
        return new ArrayList<>(failures);
    }

    @Override
    public void close() {
        stop = true;
        for (Thread thread : threads) {
            joinUninterruptibly(thread);
        }
    }

    static void joinUninterruptibly(Thread thread) {
        boolean interrupted = false;
        while (thread.isAlive()) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
    }
}
