package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.eInterfaceHandle;
import com.Korvex.Airvane.API.eWirelessAPI;
import com.Korvex.Airvane.API.test.ServiceControl;
import com.Korvex.Airvane.API.test.ServiceLedger;
import com.Korvex.Airvane.API.test.TestLibraries;

import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.AfterEach;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The example scenario of the documentation, replayed through the real bridge in this JVM (under
 * -Xcheck:jni): one seed gives Java one sequence of events, session after session; a broken scenario is
 * refused with its line.
 */
class ScenarioReplayTest {
    private static final String END_OF_ROUND = "onNetworkMessage(0, End of the afternoon round)";

    /** docs/examples/delivery-round.scenario, found from the test runner's place in the project. */
    private static Path exampleScenario() {
        File runner = new File(System.getProperty("lumapij.test.runner", "java/run-junit.sh")).getAbsoluteFile();
        return runner.getParentFile().getParentFile().toPath().resolve("docs/examples/delivery-round.scenario");
    }

    @BeforeEach
    void needsTheSimulation() {
        TestLibraries.requireSimulation();
        if (TestLibraries.file("lumapictl").isFile()) {
            ServiceControl.load();
            ServiceControl.reset();
        }
    }

    @AfterEach
    void leaveTheServicePlain() {
        Simulation.off();
        if (TestLibraries.file("lumapictl").isFile()) {
            assertTrue(ServiceControl.waitAllFreed(20000), "every record was handed back");
            ServiceLedger ledger = ServiceControl.ledger();
            assertEquals(ledger.posted(), ledger.freedOnce(), ledger.toString());
            assertEquals(0, ledger.unknownFrees(), ledger.toString());
            ServiceControl.reset();
        }
    }

    /** One session on the chosen simulation: log on, open an interface, and the events up to the round's end. */
    private static List<String> oneRound() throws InterruptedException {
        eWirelessAPI api = new eWirelessAPI();
        EventRecorder recorder = new EventRecorder();
        api.addListener(recorder.listener());
        assertEquals(0, api.eOpenApi());
        try {
            assertTrue(Simulation.isRunning());
            assertEquals(0, api.eLogon("dispatcher", "secret", "", ""));
            eInterfaceHandle handle = new eInterfaceHandle(0);
            assertEquals(0, api.eOpenInterface("FieldNet", "Radio1", handle));
            assertEquals(1001, handle.getInterfaceHandle());
            return recorder.awaitEvent(END_OF_ROUND::equals, 60, TimeUnit.SECONDS);
        } finally {
            assertEquals(0, api.eCloseApi());
            assertFalse(Simulation.isRunning(), "the simulated session ends with eCloseApi");
        }
    }

    @Test
    void theExampleReplayedTwiceWithOneSeedTellsJavaTheSameEvents() throws Exception {
        Path example = exampleScenario();
        assertTrue(Files.isRegularFile(example), example + " is the documentation's example");
        Simulation.useScenario(example, 2024);
        List<String> first = oneRound();
        Simulation.useScenario(example, 2024);
        List<String> second = oneRound();

        assertTrue(first.size() > 20, "the round tells a lot: " + first);
        assertEquals(first, second);
        assertEquals("onLogon(0, 0, dispatcher)", first.get(1));
        assertEquals("onOpenInterface(1001, 0, 1, Radio1)", first.get(2));
        assertEquals("onNetworkMessage(1001, Depot: good afternoon)", first.get(3));
        assertTrue(first.contains("onNetworkOutOfRange(1001)"), first.toString());
        assertTrue(first.contains("onHardwareEvent(1001, 1)"), first.toString());

        Simulation.useScenario(example, 2025);
        assertNotEquals(first, oneRound(), "the seed draws the model's own events");
    }

    @Test
    void aBrokenScenarioIsRefusedWithItsLine(@TempDir Path folder) throws Exception {
        ScenarioException text = assertThrows(ScenarioException.class,
                () -> Simulation.useScenarioText("broken.scenario", "tick 100ms\nat 10 SignalStrength percent=4l\n", 1));
        assertEquals(2, text.getLine());
        assertEquals("broken.scenario", text.getSource());
        assertEquals("broken.scenario:2: percent: '4l' is not a number", text.getMessage());

        String example = new String(Files.readAllBytes(exampleScenario()), StandardCharsets.UTF_8);
        Path file = folder.resolve("field-report.scenario");
        Files.write(file, example.replace("NetworkInRange", "NetworkInRnage").getBytes(StandardCharsets.UTF_8));
        ScenarioException fromFile = assertThrows(ScenarioException.class, () -> Simulation.useScenario(file, 1));
        assertEquals(18, fromFile.getLine());
        assertEquals("field-report.scenario:18: unknown event 'NetworkInRnage' (did you mean NetworkInRange?)",
                fromFile.getMessage());
    }

    @Test
    void aRefusedScenarioLeavesTheSimulationAsItWas() throws Exception {
        Simulation.off();
        assertThrows(ScenarioException.class, () -> Simulation.useScenarioText("x", "builtin maybe\n", 1));
        eWirelessAPI api = new eWirelessAPI();
        assertEquals(0, api.eOpenApi());
        assertFalse(Simulation.isRunning(), "still off");
        assertEquals(0, api.eCloseApi());
    }
}
