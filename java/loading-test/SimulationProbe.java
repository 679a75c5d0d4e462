import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.simulation.Simulation;

import java.lang.reflect.Proxy;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Switches the built-in simulation on through Simulation, opens, waits for the first event, closes.
 * Prints "loaded from FILE", "heard EVENT", "closed STATUS"; a failure to load ends it with the
 * exception.
 */
public final class SimulationProbe {
    public static void main(String[] args) throws InterruptedException {
        Simulation.useBuiltIn(7);
        System.out.println("loaded from " + eWirelessAPI.libraryLocation());
        CountDownLatch heard = new CountDownLatch(1);
        eWirelessAPI api = new eWirelessAPI();
        String[] first = new String[1];
        api.addListener((eWirelessListener) Proxy.newProxyInstance(eWirelessListener.class.getClassLoader(),
                new Class<?>[] {eWirelessListener.class}, (proxy, method, arguments) -> {
                    switch (method.getName()) {
                        case "equals":
                            return proxy == arguments[0];
                        case "hashCode":
                            return System.identityHashCode(proxy);
                        case "toString":
                            return "probe";
                        default:
                            synchronized (first) {
                                if (first[0] == null) {
                                    first[0] = method.getName();
                                }
                            }
                            heard.countDown();
                            return null;
                    }
                }));
        int opened = api.eOpenApi();
        boolean any = opened == 0 && heard.await(20, TimeUnit.SECONDS);
        int closed = api.eCloseApi();
        String name;
        synchronized (first) {
            name = first[0];
        }
        System.out.println(any ? "heard " + name : "heard nothing (eOpenApi " + opened + ")");
        System.out.println("closed " + closed);
        System.exit(any && closed == 0 ? 0 : 1);
    }
}
