package com.Korvex.Airvane.API.session;

import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;

/**
 * A program for {@link EventThreadDaemonTest}: opens a session, says what the event thread is, and
 * returns from main with the session still open. A daemon thread of its own answers on standard input:
 * "ping" with "alive", "close" by closing the session.
 */
public final class OpenAndReturn {
    private OpenAndReturn() {
    }

    public static void main(String[] args) throws InterruptedException {
        ServiceControl.load();
        ServiceControl.reset();
        eWirelessAPI api = new eWirelessAPI();
        if (api.eOpenApi() != 0) {
            System.out.println("open failed");
            System.exit(2);
        }
        Thread eventThread = null;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals("lumapij-events")) {
                eventThread = thread;
            }
        }
        System.out.println(eventThread == null ? "event thread: none named lumapij-events"
                : "event thread: " + eventThread.getName() + " daemon=" + eventThread.isDaemon());
        Thread control = new Thread(() -> answer(api), "control");
        control.setDaemon(true);
        control.start();
        System.out.println("main returns");
        System.out.flush();
    }

    private static void answer(eWirelessAPI api) {
        try (BufferedReader in = new BufferedReader(new InputStreamReader(System.in, StandardCharsets.UTF_8))) {
            for (String line; (line = in.readLine()) != null;) {
                if (line.equals("ping")) {
                    System.out.println("alive");
                } else if (line.equals("close")) {
                    // Said first: once the session is closed the JVM may end before anything else is printed.
                    System.out.println("closing");
                    System.out.flush();
                    api.eCloseApi();
                }
                System.out.flush();
            }
        } catch (IOException e) {
            System.out.println("control: " + e);
        }
    }
}
