import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eStatus;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;
import com.Korvex.Airvane.API.simulation.Simulation;

import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * Opens the service, logs on, opens the first interface and prints the signal strength it reports for
 * ten seconds (or until five reports came). With the argument --simulation it runs on the simulated
 * service of lumapij-simulation.jar instead of the installed one, so it needs no radio modem.
 */
public final class Example {
    public static void main(String[] args) throws InterruptedException {
        if (args.length > 0 && args[0].equals("--simulation")) {
            Simulation.useBuiltIn(42);  // before the first eOpenApi: every session is then simulated
        }
        CountDownLatch reports = new CountDownLatch(5);
        try (eWirelessAPI api = new eWirelessAPI()) {
            api.addListener(new eWirelessListener() {
                @Override
                public void onSignalStrength(int handle, int result, int percent, int dbm) {
                    System.out.println("signal " + percent + " % (" + dbm + " dBm)");
                    reports.countDown();
                }
            });
            check("eOpenApi", api.eOpenApi());
            check("eLogon", api.eLogon("dispatcher", "secret", "", ""));
            eInterfaceHandle handle = new eInterfaceHandle();
            check("eOpenInterface", api.eOpenInterface("", "", handle));
            reports.await(10, TimeUnit.SECONDS);
        }
        System.out.println("closed");
    }

    private static void check(String request, int status) {
        if (status != eStatus.SUCCESS) {
            System.err.println(request + ": " + eStatus.describe(status));
            System.exit(1);
        }
    }
}
