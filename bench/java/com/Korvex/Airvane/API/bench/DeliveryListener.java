package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eConnectionInfo;
import com.Korvex.Airvane.API.eWirelessListener;

import java.util.concurrent.CountDownLatch;

/**
 * Counts the three benchmarked events and, when a table of post times is given, notes each event's
 * latency by its sequence number (Param1). Event 0 of a burst can hold the event thread at a gate.
 */
final class DeliveryListener implements eWirelessListener {
    volatile long heard;
    volatile long[] postedAt;  // by sequence; null: no latencies
    volatile long[] latencies;
    volatile CountDownLatch gate;  // held by the event with sequence -1
    volatile CountDownLatch atGate;  // counted down once the event thread waits at the gate

    private void heard(int sequence) {
        long[] posted = postedAt;
        if (posted != null && sequence >= 0 && sequence < posted.length) {
            latencies[sequence] = System.nanoTime() - posted[sequence];
        }
        if (sequence == -1 && gate != null) {
            atGate.countDown();
            try {
                gate.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
            return;
        }
        heard++;  // only the event thread writes it
    }

    @Override
    public void onNetworkInRange(int param1) {
        heard(param1);
    }

    @Override
    public void onLogon(int param1, int param2, String text) {
        heard(param1);
    }

    @Override
    public void onConnectionInfo(int param1, int param2, eConnectionInfo info) {
        heard(param1);
    }

    void awaitHeard(long count) {
        while (heard < count) {
            Thread.onSpinWait();
        }
    }
}
