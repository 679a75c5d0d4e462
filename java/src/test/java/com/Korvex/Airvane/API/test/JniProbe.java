package com.Korvex.Airvane.API.test;

/**
 * JNI lookups made the way the native library makes them, and deliberate JNI misuse for the checks of the
 * test runner. Natives in the library {@code jniprobe} of the test tree.
 */
public final class JniProbe {
    static {
        System.loadLibrary("jniprobe");
    }

    private JniProbe() {
    }

    /** GetMethodID on {@code type}: true when an instance method (or constructor) of that name and signature exists. */
    public static native boolean hasMethod(Class<?> type, String name, String signature);

    /** FindClass on the calling thread, e.g. "com/Korvex/Airvane/API/eConnectionInfo". */
    public static native boolean hasClass(String name);

    /** FindClass on a native thread attached to the VM just for this, as the event thread looks classes up. */
    public static native boolean hasClassOnAttachedThread(String name);

    /** Misuse: FindClass while an exception is pending (cleared afterwards). */
    public static native void callWithExceptionPending();

    /** Misuse: makes {@code references} local references without asking the VM for room. */
    public static native void exceedLocalCapacity(int references);

    /** Misuse: hands an object that is no string to GetStringUTFChars. The VM ends with a fatal error. */
    public static native void passNonString(Object notAString);

    /** The operations of the misuse cases done correctly; returns {@code references}, or -1 on failure. */
    public static native int useCorrectly(int references, String text);
}
