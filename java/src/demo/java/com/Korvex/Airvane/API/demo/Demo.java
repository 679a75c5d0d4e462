package com.Korvex.Airvane.API.demo;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.eWirelessListener;

import java.lang.reflect.Proxy;
import java.util.Arrays;

/**
 * Loads the native library, opens the API, prints every event that arrives for a moment, closes again.
 *
 * <p>Usage: {@code Demo [wait-milliseconds]} (default 1000). Exits 0 when the session opened and closed,
 * 2 when the native library cannot be loaded, 1 on any other failure.
 */
public final class Demo {
    private Demo() {
    }

    public static void main(String[] args) throws InterruptedException {
        long waitMillis = args.length > 0 ? Long.parseLong(args[0]) : 1000;

        System.out.println("lumapij library: " + eWirelessAPI.libraryLocation());
        if (!eWirelessAPI.isLibraryLoaded()) {
            System.out.println("lumapij not loaded: " + eWirelessAPI.libraryError().getMessage());
            System.exit(2);
        }

        eWirelessAPI api = new eWirelessAPI();
        api.addListener(printingListener());

        int openStatus = api.eOpenApi();
        System.out.println("eOpenApi: status " + openStatus + (openStatus == 0 ? " (session opened)" : ""));
        Thread.sleep(waitMillis);
        int closeStatus = api.eCloseApi();
        System.out.println("eCloseApi: status " + closeStatus + (closeStatus == 0 ? " (session closed)" : ""));
        System.exit(openStatus == 0 && closeStatus == 0 ? 0 : 1);
    }

    /** A listener that prints each event with its arguments; every method of the interface goes through it. */
    private static eWirelessListener printingListener() {
        return (eWirelessListener) Proxy.newProxyInstance(eWirelessListener.class.getClassLoader(),
                new Class<?>[] {eWirelessListener.class}, (proxy, method, arguments) -> {
                    switch (method.getName()) {
                        case "equals":
                            return proxy == arguments[0];
                        case "hashCode":
                            return System.identityHashCode(proxy);
                        case "toString":
                            return "printing listener";
                        default:
                            break;
                    }
                    System.out.println("event " + method.getName() + " " + describe(arguments));
                    return null;
                });
    }

    private static String describe(Object[] arguments) {
        if (arguments == null) {
            return "()";
        }
        StringBuilder out = new StringBuilder("(");
        for (int i = 0; i < arguments.length; i++) {
            Object argument = arguments[i];
            out.append(i == 0 ? "" : ", ")
                    .append(argument instanceof byte[] ? Arrays.toString((byte[]) argument) : String.valueOf(argument));
        }
        return out.append(')').toString();
    }
}
