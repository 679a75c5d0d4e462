package com.Korvex.Airvane.API.servicehost;

import com.Korvex.Airvane.API.eStatus;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.simulation.Simulation;

import java.lang.reflect.Proxy;
import java.util.ArrayList;
import java.util.List;
import java.util.Optional;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.TimeoutException;
import java.util.concurrent.atomic.AtomicInteger;
import java.util.logging.Handler;
import java.util.logging.LogRecord;
import java.util.logging.Logger;

/**
 * A program with only the jars on its class path: switches the built-in simulation on, opens, hears
 * events (asking for the connection's information, which the simulation answers with one), and tells whether a lumapihost process runs beside it. With "kill" it then kills that process
 * and calls a native until it returns -9 (each call bounded, so a hang is reported, not waited for),
 * waits for the one log record of the host's end, closes and opens again on a new host. One line per
 * finding: "heard N", "host PID" or "no host", "status -9 after the kill", "logged N: MESSAGE",
 * "reopened STATUS host PID", "heard after the restart N", "closed STATUS".
 */
public final class ServiceHostProbe {
    private static final int EVENTS = 20;

    public static void main(String[] args) throws Exception {
        boolean kill = args.length > 0 && args[0].equals("kill");
        List<String> ended = new ArrayList<>();
        Logger logger = Logger.getLogger("com.Korvex.Airvane.API");
        logger.addHandler(new Handler() {
            @Override
            public void publish(LogRecord record) {
                if (record.getMessage().contains("service host")) {
                    synchronized (ended) {
                        ended.add(record.getMessage());
                        ended.notifyAll();
                    }
                }
            }

            @Override
            public void flush() {
            }

            @Override
            public void close() {
            }
        });
        Simulation.useBuiltIn(11);
        AtomicInteger heard = new AtomicInteger();
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(counting(heard));
        int opened = api.eOpenApi();
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
        // Each request is answered by an event of the simulation, beside what it tells by itself.
        while (opened == 0 && heard.get() < EVENTS && System.nanoTime() < deadline) {
            api.eGetConnectionInfo();
            Thread.sleep(5);
        }
        System.out.println("opened " + opened);
        System.out.println("heard " + Math.min(heard.get(), EVENTS));
        Optional<ProcessHandle> host = host();
        System.out.println(host.map(h -> "host " + h.pid()).orElse("no host"));
        host.ifPresent(h -> System.out.println("host program " + h.info().command().orElse("")));
        if (kill && host.isPresent()) {
            host.get().destroyForcibly();
            host.get().onExit().get(20, TimeUnit.SECONDS);
            ExecutorService caller = Executors.newSingleThreadExecutor(r -> {
                Thread t = new Thread(r, "caller");
                t.setDaemon(true);
                return t;
            });
            int status = 0;
            for (int i = 0; i < 200 && status != eStatus.SERVICE_HOST_ENDED; i++) {
                Future<Integer> call = caller.submit(() -> api.eGetConnectionInfo());
                try {
                    status = call.get(10, TimeUnit.SECONDS);
                } catch (TimeoutException e) {
                    System.out.println("hang: eGetConnectionInfo did not return within 10 s");
                    System.exit(2);
                }
                if (status != eStatus.SERVICE_HOST_ENDED) {
                    Thread.sleep(10);
                }
            }
            System.out.println("status " + status + " after the kill");
            synchronized (ended) {
                long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(20);
                while (ended.isEmpty() && System.nanoTime() < until) {
                    ended.wait(100);
                }
            }
            // Anything logged twice would be here by now.
            Thread.sleep(300);
            synchronized (ended) {
                System.out.println("logged " + ended.size() + ": " + (ended.isEmpty() ? "" : ended.get(0)));
            }
            System.out.println("closed after the end " + api.eCloseApi());
            int reopened = api.eOpenApi();
            System.out.println("reopened " + reopened + " " + host().map(h -> "host " + h.pid()).orElse("no host"));
            // The simulation chosen before holds for the new host too.
            heard.set(0);
            long until = System.nanoTime() + TimeUnit.SECONDS.toNanos(30);
            while (reopened == 0 && heard.get() < EVENTS && System.nanoTime() < until) {
                api.eGetConnectionInfo();
                Thread.sleep(5);
            }
            System.out.println("heard after the restart " + Math.min(heard.get(), EVENTS));
        }
        System.out.println("closed " + api.eCloseApi());
        System.exit(0);
    }

    /** The lumapihost process among this JVM's descendants. */
    private static Optional<ProcessHandle> host() {
        return ProcessHandle.current().descendants()
                .filter(p -> p.isAlive() && p.info().command().map(c -> c.endsWith("/lumapihost")).orElse(false))
                .findFirst();
    }

    private static eWirelessListener counting(AtomicInteger heard) {
        return (eWirelessListener) Proxy.newProxyInstance(eWirelessListener.class.getClassLoader(),
                new Class<?>[] {eWirelessListener.class}, (proxy, method, arguments) -> {
                    switch (method.getName()) {
                        case "equals":
                            return proxy == arguments[0];
                        case "hashCode":
                            return System.identityHashCode(proxy);
                        case "toString":
                            return "counting";
                        default:
                            heard.incrementAndGet();
                            return null;
                    }
                });
    }
}
