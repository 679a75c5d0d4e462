package com.Korvex.Airvane.API;

import java.lang.ref.Reference;
import java.lang.ref.ReferenceQueue;
import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.LinkedHashSet;
import java.util.List;
import java.util.Set;

/**
 * The {@link eWirelessAPI} objects still reachable, held weakly (so that holding them here keeps neither
 * them nor their class loader alive), in the order they were made: those whose listeners hear of the
 * service host's end.
 */
final class LiveObjects {
    private static final Object lock = new Object();
    private static final ReferenceQueue<eWirelessAPI> collected = new ReferenceQueue<>();
    private static final Set<Reference<eWirelessAPI>> objects = new LinkedHashSet<>();

    private LiveObjects() {
    }

    static void add(eWirelessAPI object) {
        synchronized (lock) {
            forgetCollected();
            objects.add(new WeakReference<>(object, collected));
        }
    }

    /** The objects reachable now. */
    static List<eWirelessAPI> now() {
        List<eWirelessAPI> alive = new ArrayList<>();
        synchronized (lock) {
            forgetCollected();
            for (Reference<eWirelessAPI> reference : objects) {
                eWirelessAPI object = reference.get();
                if (object != null) {
                    alive.add(object);
                }
            }
        }
        return alive;
    }

    private static void forgetCollected() {
        for (Reference<? extends eWirelessAPI> gone; (gone = collected.poll()) != null;) {
            objects.remove(gone);
        }
    }
}
