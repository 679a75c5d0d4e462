package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;

/** The JNI baselines (bench/native/bench_jni.cpp), in the library benchjni of the build's bin folder. */
final class JniBaselines {
    static {
        System.loadLibrary("benchjni");
    }

    private JniBaselines() {
    }

    /** {@code count} events of {@code code} (279, 272 or 262) on one thread, every lookup made for each. */
    static native void fireLookingUp(eWirelessAPI api, int code, int count);

    /** The same, each event followed by the service's hand-back of a record (eFreeEventMemory). */
    static native void fireLookingUpAndHandBack(eWirelessAPI api, int code, int count);

    /**
     * The floor on a thread of its own attached to the VM, as the bridge's event thread is; the nanoseconds
     * of the loop alone, or -1 when the thread could not attach.
     */
    static native long fireLookingUpOnAttachedThread(eWirelessAPI api, int code, int count);

    /** The same with the class, the callback and the constructor looked up once. */
    static native void fireCached(eWirelessAPI api, int code, int count);

    /** getInterfaceHandle through JNI, then the service's eGetSignalQuality: what the request needs. */
    static native int signalQualityFloor(eInterfaceHandle handle);

    /** The service's eGetSignalQuality alone, called from a native. */
    static native int serviceOnly(int handle);

    static native int identity(int value);
}
