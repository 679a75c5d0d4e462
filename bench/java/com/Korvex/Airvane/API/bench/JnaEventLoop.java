package com.Korvex.Airvane.API.bench;

import com.Korvex.Airvane.API.eConnectionInfo;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.sun.jna.Callback;
import com.sun.jna.Library;
import com.sun.jna.Memory;
import com.sun.jna.Native;
import com.sun.jna.Pointer;
import com.sun.jna.Structure;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * What a Java developer would build without the bridge: a Java thread that makes the hidden window and runs
 * its message loop itself, through JNA, over the same Win32 layer and the same stand-in service, with a JNA
 * callback as the window procedure. The procedure reads the record, builds the same arguments (strings,
 * the value object), calls the same fire_eMsg_ method and hands the record back.
 */
final class JnaEventLoop implements AutoCloseable {
    private static final int EVENT_MESSAGE = 9113;
    private static final int WM_QUIT = 0x0012;
    private static final int WS_POPUP = 0x80000000;
    private static final int OPEN_API_VALUE = 713;

    /** Hot calls, mapped directly. */
    static final class Win32 {
        static {
            Native.register("win32emu");
        }

        static native int GetMessageA(Pointer msg, Pointer window, int first, int last);

        static native int TranslateMessage(Pointer msg);

        static native long DispatchMessageA(Pointer msg);

        static native long DefWindowProcA(Pointer window, int message, long wParam, long lParam);

        static native int GetCurrentThreadId();

        static native int PostThreadMessageA(int thread, int message, long wParam, long lParam);
    }

    /** The service, mapped directly. */
    static final class Service {
        static {
            Native.register("lumapi");
        }

        static native int eOpenApi(Pointer window, Pointer openValue);

        static native int eCloseApi();

        static native int eFreeEventMemory(Pointer record);

        static native int eGetSignalQuality(int handle);
    }

    /** Set-up calls, mapped through an interface. */
    interface Windows extends Library {
        Windows INSTANCE = Native.load("win32emu", Windows.class);

        short RegisterClassA(WndClass windowClass);

        Pointer CreateWindowExA(int exStyle, String className, String title, int style, int x, int y, int width,
                                int height, Pointer parent, Pointer menu, Pointer instance, Pointer parameter);

        int DestroyWindow(Pointer window);
    }

    interface WindowProcedure extends Callback {
        long callback(Pointer window, int message, long wParam, long lParam);
    }

    @Structure.FieldOrder({"style", "lpfnWndProc", "cbClsExtra", "cbWndExtra", "hInstance", "hIcon", "hCursor",
        "hbrBackground", "lpszMenuName", "lpszClassName"})
    public static final class WndClass extends Structure {
        public int style;
        public WindowProcedure lpfnWndProc;
        public int cbClsExtra;
        public int cbWndExtra;
        public Pointer hInstance;
        public Pointer hIcon;
        public Pointer hCursor;
        public Pointer hbrBackground;
        public String lpszMenuName;
        public String lpszClassName;
    }

    private static final AtomicInteger LOOPS = new AtomicInteger();

    private final eWirelessAPI api;
    private final Thread thread;
    private final CountDownLatch ready = new CountDownLatch(1);
    private volatile int threadId;
    // Kept reachable for as long as the window may call it.
    private final WindowProcedure procedure = this::procedure;

    JnaEventLoop(eWirelessAPI api) throws InterruptedException {
        this.api = api;
        thread = new Thread(this::run, "jna event loop");
        thread.start();
        ready.await();
    }

    private void run() {
        // A class of its own: the procedure of a class is the one it was registered with.
        String className = "JnaEventLoopWindowClass" + LOOPS.incrementAndGet();
        WndClass windowClass = new WndClass();
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = className;
        Windows.INSTANCE.RegisterClassA(windowClass);
        Pointer window = Windows.INSTANCE.CreateWindowExA(0, className, "jna", WS_POPUP, 0, 0, 0, 0, null, null, null,
                null);
        Memory openValue = new Memory(4);
        openValue.setInt(0, OPEN_API_VALUE);
        threadId = Win32.GetCurrentThreadId();
        Service.eOpenApi(window, openValue);
        ready.countDown();
        Memory msg = new Memory(64);
        while (Win32.GetMessageA(msg, null, 0, 0) > 0) {
            Win32.TranslateMessage(msg);
            Win32.DispatchMessageA(msg);
        }
        Service.eCloseApi();
        Windows.INSTANCE.DestroyWindow(window);
    }

    private long procedure(Pointer window, int message, long wParam, long lParam) {
        if (message != EVENT_MESSAGE) {
            return Win32.DefWindowProcA(window, message, wParam, lParam);
        }
        Pointer record = new Pointer(lParam);
        if (wParam != 0 && lParam != 0) {
            deliver(record);
        }
        if (lParam != 0) {
            Service.eFreeEventMemory(record);
        }
        return 1;
    }

    private void deliver(Pointer record) {
        int param1 = record.getInt(4);
        int param2 = record.getInt(8);
        switch (record.getInt(0)) {
            case Records.IN_RANGE -> api.fire_eMsg_NetworkInRange(param1);
            case Records.LOGON -> api.fire_eMsg_Logon(param1, param2, text(record, 24));
            case Records.CONNECTION_INFO -> api.fire_eMsg_ConnectionInfo(param1, param2, new eConnectionInfo(
                    record.getInt(24), address(record, 28), address(record, 32), text(record, 56),
                    record.getByte(36) != 0, record.getByte(40) != 0, record.getByte(44) != 0,
                    record.getByte(48) != 0, record.getByte(52) != 0));
            default -> {
            }
        }
    }

    private static String text(Pointer record, long offset) {
        int units = 0;
        while (record.getShort(offset + 2L * units) != 0) {
            units++;
        }
        return new String(record.getCharArray(offset, units));
    }

    private static String address(Pointer record, long offset) {
        return (record.getByte(offset) & 0xFF) + "." + (record.getByte(offset + 1) & 0xFF) + "."
                + (record.getByte(offset + 2) & 0xFF) + "." + (record.getByte(offset + 3) & 0xFF);
    }

    @Override
    public void close() throws InterruptedException {
        Win32.PostThreadMessageA(threadId, WM_QUIT, 0, 0);
        thread.join();
    }
}
