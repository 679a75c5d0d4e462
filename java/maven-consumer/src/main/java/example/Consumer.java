package example;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;

import java.lang.reflect.Proxy;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicReference;

/**
 * A program as a user writes it, with nothing but lumapij on its class path: opens the service, waits
 * for its first event, closes. Prints "loaded from FILE", "heard EVENT", "closed STATUS"; exits 1 when a
 * step fails.
 */
public final class Consumer {
    public static void main(String[] args) throws InterruptedException {
        eWirelessAPI.requireLibrary();
        System.out.println("loaded from " + eWirelessAPI.libraryLocation());
        CountDownLatch heard = new CountDownLatch(1);
        AtomicReference<String> first = new AtomicReference<>();
        eWirelessListener listener = (eWirelessListener) Proxy.newProxyInstance(
                eWirelessListener.class.getClassLoader(), new Class<?>[] {eWirelessListener.class},
                (proxy, method, arguments) -> {
                    switch (method.getName()) {
                        case "equals":
                            return proxy == arguments[0];
                        case "hashCode":
                            return System.identityHashCode(proxy);
                        case "toString":
                            return "consumer";
                        default:
                            first.compareAndSet(null, method.getName());
                            heard.countDown();
                            return null;
                    }
                });
        eWirelessAPI api = new eWirelessAPI();
        api.addListener(listener);
        int opened = api.eOpenApi();
        if (opened != 0) {
            System.out.println("eOpenApi failed: status " + opened);
            System.exit(1);
        }
        boolean any = heard.await(20, TimeUnit.SECONDS);
        int closed = api.eCloseApi();
        System.out.println(any ? "heard " + first.get() : "heard nothing");
        System.out.println("closed " + closed);
        System.exit(any && closed == 0 ? 0 : 1);
    }
}
