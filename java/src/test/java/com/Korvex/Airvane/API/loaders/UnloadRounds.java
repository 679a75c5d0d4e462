package com.Korvex.Airvane.API.loaders;

import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;

import java.io.File;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.logging.Level;
import java.util.logging.Logger;

/**
 * The program of the child JVM that {@link ClassLoaderUnloadTest} starts: redeploys the API as an
 * application server does, round after round. Each round loads the API's jar in a fresh
 * {@link URLClassLoader} (the platform loader as its parent, so the system class path adds nothing),
 * opens a session, hears one event (its listener holding the event thread while more records queue up
 * behind it), closes, drops the loader, lets the listener go and collects at once. The JVM lets a native
 * library belong to one class loader at a time, so a round's load succeeds only once the previous loader
 * was collected and its copy of the library unloaded (JNI_OnUnload run, the file unmapped); until then
 * the round collects and tries again. The service's stand-in is driven from the system class loader,
 * where its control library stays loaded throughout.
 *
 * <p>Usage: UnloadRounds API-JAR ROUNDS; prints "rounds: N, loads retried: M, records: R" and exits 0,
 * or exits 1 with the reason. Before each round every record posted so far must have been handed back
 * exactly once.
 */
public final class UnloadRounds {
    private static final String API = "com.Korvex.Airvane.API.eWirelessAPI";
    private static final long BOUND_MILLIS = 20_000;
    private static final int QUEUED = 1_000;
    /** Collections right after the listener lets the event thread go, one of them while it is on its way out. */
    private static final int COLLECTIONS = 2;
    private static final Logger QUIET = Logger.getLogger("com.Korvex.Airvane.API");

    private static long records;
    /** How many rounds ran through the service host (eServiceHost.isUsed of the round's own classes). */
    private static int hostRounds;

    private UnloadRounds() {
    }

    public static void main(String[] args) throws Exception {
        URL jar = new File(args[0]).toURI().toURL();
        int rounds = Integer.parseInt(args[1]);
        ServiceControl.load();
        // A load that waits for the previous unload is expected here; the API would log each one.
        QUIET.setLevel(Level.OFF);
        int retried = 0;
        for (int round = 1; round <= rounds; round++) {
            int[] attempts = new int[1];
            CountDownLatch listener = round(jar, round, attempts);
            retried += attempts[0];
            // Nothing here holds the round's loader any more; the event thread's reference to the API
            // object is its last hold. The listener lets the thread go, and the collections that follow
            // at once meet it on its way out, handing back the records queued behind the listener: the
            // loader it let go of may be collected and its library unloaded meanwhile.
            listener.countDown();
            for (int i = 0; i < COLLECTIONS; i++) {
                System.gc();
            }
            System.out.println("round " + round + " closed");
        }
        settle(rounds + 1);
        if (hostRounds != 0 && hostRounds != rounds) {
            fail("the service host was used in " + hostRounds + " of " + rounds + " rounds");
        }
        System.out.println("service host: " + (hostRounds == rounds ? "used" : "not used") + " in every round");
        System.out.println("rounds: " + rounds + ", loads retried: " + retried + ", records: " + records);
    }

    /**
     * One deployment, closed, its listener still holding the event thread; returns the latch that lets
     * the listener go, and stores how often its load had to wait for the previous one's unload.
     */
    private static CountDownLatch round(URL jar, int round, int[] attempts) throws Exception {
        long deadline = System.nanoTime() + TimeUnit.MILLISECONDS.toNanos(BOUND_MILLIS);
        for (int attempt = 0; ; attempt++) {
            URLClassLoader loader = new URLClassLoader(new URL[] {jar}, ClassLoader.getPlatformClassLoader());
            Class<?> api = Class.forName(API, true, loader);
            if ((Boolean) api.getMethod("isLibraryLoaded").invoke(null)) {
                settle(round);  // the previous round's records, handed back by its event thread
                if ((Boolean) Class.forName("com.Korvex.Airvane.API.eServiceHost", true, loader)
                        .getMethod("isUsed").invoke(null)) {
                    hostRounds++;
                }
                CountDownLatch listener = deploy(loader, api, round);
                loader.close();
                attempts[0] = attempt;
                return listener;
            }
            Object error = api.getMethod("libraryError").invoke(null);
            loader.close();
            // The loader's own words for the JVM's refusal while the previous copy is still loaded.
            if (!String.valueOf(error).contains("already loaded by another class loader")
                    || System.nanoTime() > deadline) {
                fail("round " + round + ": the library did not load: " + error);
            }
            api = null;
            loader = null;
            System.gc();
            Thread.sleep(2);
        }
    }

    /** Every record posted so far was handed back exactly once; then the stand-in starts afresh. */
    private static void settle(int round) {
        if (!ServiceControl.waitAllFreed((int) BOUND_MILLIS)) {
            fail("before round " + round + ": records still outstanding: " + ServiceControl.ledger());
        }
        ServiceLedger ledger = ServiceControl.ledger();
        if (ledger.freedOnce() != ledger.posted() || ledger.freedMore() != 0 || ledger.unknownFrees() != 0) {
            fail("before round " + round + ": records not handed back exactly once: " + ledger);
        }
        records += ledger.posted();
        ServiceControl.reset();
    }

    private static CountDownLatch deploy(ClassLoader loader, Class<?> api, int round) throws Exception {
        Object object = api.getConstructor().newInstance();
        Class<?> listenerType = Class.forName("com.Korvex.Airvane.API.eWirelessListener", true, loader);
        CountDownLatch heard = new CountDownLatch(1);
        CountDownLatch release = new CountDownLatch(1);
        Object listener = Proxy.newProxyInstance(loader, new Class<?>[] {listenerType}, (proxy, method, arguments) -> {
            switch (method.getName()) {
                case "equals":
                    return proxy == arguments[0];
                case "hashCode":
                    return System.identityHashCode(proxy);
                case "toString":
                    return "round listener";
                default:
                    if (method.getName().equals("onNetworkInRange") && heard.getCount() > 0) {
                        heard.countDown();
                        release.await(BOUND_MILLIS, TimeUnit.MILLISECONDS);
                    }
                    return null;
            }
        });
        api.getMethod("addListener", listenerType).invoke(object, listener);
        int status = (Integer) call(api.getMethod("eOpenApi"), object);
        if (status != 0) {
            fail("round " + round + ": eOpenApi returned " + status);
        }
        byte[] record = ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN).putInt(279).putInt(round).array();
        if (ServiceControl.postEvent(1, record) == 0) {
            fail("round " + round + ": the service had no window to post to");
        }
        if (!heard.await(BOUND_MILLIS, TimeUnit.MILLISECONDS)) {
            fail("round " + round + ": the event never arrived");
        }
        // While the listener holds the event thread, records queue up behind it; after the close the
        // thread hands them back on its way out, which keeps it in the library's code for a while after
        // it let go of the API object, just when the loader may be collected.
        for (int i = 0; i < QUEUED; i++) {
            ServiceControl.postEvent(1, record);
        }
        call(api.getMethod("close"), object);
        return release;
    }

    private static Object call(Method method, Object target) throws Exception {
        try {
            return method.invoke(target);
        } catch (InvocationTargetException e) {
            throw (Exception) e.getCause();
        }
    }

    private static void fail(String reason) {
        System.out.println("UnloadRounds: " + reason);
        System.exit(1);
    }
}
