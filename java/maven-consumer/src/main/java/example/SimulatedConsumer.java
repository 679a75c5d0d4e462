package example;

import com.Korvex.Airvane.API.simulation.Simulation;

/**
 * The same program as Consumer, developed without a modem: it switches the simulation of
 * lumapij-simulation on first, so the events it hears are the simulated service's.
 */
public final class SimulatedConsumer {
    public static void main(String[] args) throws InterruptedException {
        Simulation.useBuiltIn(7);
        Consumer.main(args);
    }
}
