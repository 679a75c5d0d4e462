package com.Korvex.Airvane.API.servicehost;

import com.Korvex.Airvane.API.eServiceHost;
import com.Korvex.Airvane.API.eStatus;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.Callable;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.logging.Level;
import java.util.logging.Logger;

/**
 * The program of the child JVMs of {@link ServiceHostEndsTest}, with the service in the host: one way
 * for the host to end (or the JVM to), chosen by the first argument, and one line per finding, "key
 * value", which the test reads. Every call that could hang runs on a thread of its own under a watchdog;
 * a call that outlives it prints "hang CALL" and the program exits 2.
 *
 * <ul>
 * <li>{@code kill}: the host SIGKILLed while a session is open;</li>
 * <li>{@code stop}: the host SIGSTOPped (the test sets a short lumapij.serviceHost.timeout);</li>
 * <li>{@code absent}: no service library where the host is told to look;</li>
 * <li>{@code missing}: no host program beside the proxy; the listener closes the session from its call;</li>
 * <li>{@code wait}: opens, prints "ready PID" (the host's), and waits to be ended from outside; its
 * shutdown hook closes the session and prints "shutdown-close STATUS".</li>
 * </ul>
 */
public final class HostEndsProbe {
    /** Longer than any call may take (the deadline in the stop case is 2 s), short of CI's patience. */
    private static final long WATCHDOG_SECONDS = 15;

    private static final ExecutorService calls = Executors.newCachedThreadPool(r -> {
        Thread t = new Thread(r, "probe call");
        t.setDaemon(true);
        return t;
    });

    /** What the listeners heard of the host's end: one entry per call. */
    private static final List<String> ends = new ArrayList<>();
    private static final List<String> handled = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        Logger.getLogger("com.Korvex.Airvane.API").setLevel(Level.OFF);  // the handler below says it all
        String mode = args[0];
        eWirelessAPI api = new eWirelessAPI();
        eWirelessAPI.requireLibrary();
        api.addListener(new eWirelessListener() {
            @Override
            public void onServiceHostEnded(int exitCode, String reason) {
                synchronized (ends) {
                    ends.add(exitCode + " on " + Thread.currentThread().getName() + ": " + reason);
                    ends.notifyAll();
                }
            }
        });
        // A listener that throws goes to the object's handler, and the others still hear the end.
        api.addListener(new eWirelessListener() {
            @Override
            public void onServiceHostEnded(int exitCode, String reason) {
                throw new IllegalStateException("thrown by a listener");
            }
        });
        api.setListenerErrorHandler((callback, listener, error) -> {
            synchronized (handled) {
                handled.add(callback + " " + error.getMessage());
            }
        });
        print("used", eServiceHost.isUsed());
        print("state-before", eServiceHost.state());
        switch (mode) {
            case "kill":
                kill(api);
                break;
            case "stop":
                stop(api);
                break;
            case "absent":
                absent(api);
                break;
            case "missing":
                missing(api);
                break;
            case "wait":
                waitToBeEnded(api);
                break;
            default:
                throw new IllegalArgumentException(mode);
        }
        System.out.flush();
        System.exit(0);
    }

    private static void kill(eWirelessAPI api) throws Exception {
        print("opened", call("eOpenApi", api::eOpenApi));
        long pid = eServiceHost.processId();
        print("state-open", eServiceHost.state());
        print("pid", pid);
        print("program", eServiceHost.program());
        print("start-time-set", eServiceHost.startTime() > 0 && eServiceHost.startTime() <= System.currentTimeMillis());
        print("round-trip-measured", eServiceHost.roundTripMicros() >= 0);
        ProcessHandle host = ProcessHandle.of(pid).orElseThrow();
        host.destroyForcibly();
        host.onExit().get(WATCHDOG_SECONDS, TimeUnit.SECONDS);
        afterTheEnd(api, false);
    }

    private static void stop(eWirelessAPI api) throws Exception {
        print("opened", call("eOpenApi", api::eOpenApi));
        long pid = eServiceHost.processId();
        print("pid", pid);
        Process stopped = new ProcessBuilder("kill", "-STOP", Long.toString(pid)).inheritIO().start();
        print("stopped", stopped.waitFor());
        // A request and another object's open at the same time: neither may wait for ever behind the
        // stopped host.
        eWirelessAPI other = new eWirelessAPI();
        Future<Integer> request = calls.submit(api::eGetConnectionInfo);
        Future<Integer> otherOpen = calls.submit(other::eOpenApi);
        print("stopped-request", bounded("eGetConnectionInfo", request));
        print("stopped-other-open", bounded("another object's eOpenApi", otherOpen));
        afterTheEnd(api, true);
    }

    private static void absent(eWirelessAPI api) throws Exception {
        print("opened", call("eOpenApi", api::eOpenApi));
        awaitEnd();
        print("state-after", eServiceHost.state());
        print("last-reason", eServiceHost.lastEndReason());
        synchronized (ends) {
            print("ends", ends.size());
        }
        print("request-after", call("eGetConnectionInfo", api::eGetConnectionInfo));
        Thread.sleep(300);  // a second host's end would be told by now
        synchronized (ends) {
            print("ends-after-request", ends.size());
        }
        print("closed", call("eCloseApi", api::eCloseApi));
    }

    private static void missing(eWirelessAPI api) throws Exception {
        // The opener holds the library's turn for opening while the end is told; the listener's own close
        // must not wait for the opener, nor the opener for it.
        api.addListener(new eWirelessListener() {
            @Override
            public void onServiceHostEnded(int exitCode, String reason) {
                print("listener-close", api.eCloseApi());
            }
        });
        print("opened", call("eOpenApi", api::eOpenApi));
        awaitEnd();
        print("caller", Thread.currentThread().getName());
        Thread.sleep(300);
        synchronized (ends) {
            print("ends", ends.size());
        }
    }

    private static void waitToBeEnded(eWirelessAPI api) throws Exception {
        Runtime.getRuntime().addShutdownHook(new Thread(() -> {
            print("shutdown-close", api.eCloseApi());
            System.out.flush();
        }, "probe shutdown"));
        print("opened", call("eOpenApi", api::eOpenApi));
        print("ready", eServiceHost.processId());
        Thread.sleep(TimeUnit.SECONDS.toMillis(120));
        print("not-ended", true);
    }

    /** What every ending shares: -9 from every native until eCloseApi, the listeners told once, a new host. */
    private static void afterTheEnd(eWirelessAPI api, boolean viaClose) throws Exception {
        int status = 0;
        // The end is seen when the host's channel closes, a moment after the process ended.
        for (int i = 0; i < 500 && status != eStatus.SERVICE_HOST_ENDED; i++) {
            status = call("eGetConnectionInfo", api::eGetConnectionInfo);
            if (status != eStatus.SERVICE_HOST_ENDED) {
                Thread.sleep(10);
            }
        }
        print("request-after", status);
        awaitEnd();
        print("state-after", eServiceHost.state());
        print("pid-after", eServiceHost.processId());
        print("last-exit-code", eServiceHost.lastExitCode());
        print("last-reason", eServiceHost.lastEndReason());
        print("round-trip-after", eServiceHost.roundTripMicros());
        print("own-open-after", call("eOpenApi", api::eOpenApi));
        print("other-open-after", call("another object's eOpenApi", new eWirelessAPI()::eOpenApi));
        print("logon-after", call("eLogon", () -> api.eLogon("user", "password", "", "")));
        if (viaClose) {
            call("close", () -> {
                api.close();
                return 0;
            });
            print("closed", "by close()");
        } else {
            print("closed", call("eCloseApi", api::eCloseApi));
        }
        print("state-closed", eServiceHost.state());
        print("reopened", call("eOpenApi", api::eOpenApi));
        print("state-reopened", eServiceHost.state());
        print("new-pid", eServiceHost.processId());
        print("closed-again", call("eCloseApi", api::eCloseApi));
        synchronized (ends) {
            print("ends", ends.size());
        }
        synchronized (handled) {
            print("handled", handled.size() == 1 ? handled.get(0) : handled.toString());
        }
    }

    /** Waits (bounded) for the listeners to hear the end, then a moment more for a second report that must not come. */
    private static void awaitEnd() throws InterruptedException {
        synchronized (ends) {
            long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(WATCHDOG_SECONDS);
            while (ends.isEmpty() && System.nanoTime() < until) {
                ends.wait(100);
            }
            print("heard", ends.isEmpty() ? "nothing" : ends.get(0));
        }
        Thread.sleep(300);
    }

    private static int call(String what, Callable<Integer> call) throws Exception {
        return bounded(what, calls.submit(call));
    }

    private static int bounded(String what, Future<Integer> call) throws Exception {
        try {
            return call.get(WATCHDOG_SECONDS, TimeUnit.SECONDS);
        } catch (TimeoutException e) {
            print("hang", what);
            System.out.flush();
            Runtime.getRuntime().halt(2);
            return 0;
        }
    }

    private static void print(String key, Object value) {
        synchronized (System.out) {
            System.out.println(key + " " + value);
        }
    }
}
