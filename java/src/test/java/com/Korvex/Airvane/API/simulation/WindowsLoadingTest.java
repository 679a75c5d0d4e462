package com.Korvex.Airvane.API.simulation;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The order in which Simulation makes the simulated lumapi.dll the bridge's service on Windows, and its
 * refusals, with each step replaced by one that writes down what it did: here the service a loaded
 * bridge reports is whatever the case says. The steps themselves run under Wine in the C++ test
 * simulation_windows_binding_test.
 */
class WindowsLoadingTest {
    /** Steps that play a Windows process: which service lumapij.dll would bind to, and what it reports. */
    private static final class Played extends WindowsLoading.Steps {
        final List<String> done = new ArrayList<>();
        String bridgeBoundTo;  // null: not loaded
        final String bindsTo;  // what lumapij.dll binds to when it is loaded now
        boolean bridgeFails;

        Played(String bridgeBoundTo, String bindsTo) {
            this.bridgeBoundTo = bridgeBoundTo;
            this.bindsTo = bindsTo;
        }

        @Override
        void load(File file) {
            done.add("load " + file.getName());
        }

        @Override
        String bridgeService() {
            done.add("ask");
            return bridgeBoundTo == null ? "" : bridgeBoundTo;
        }

        @Override
        void loadBridge() {
            done.add("bridge");
            if (bridgeFails) {
                throw new UnsatisfiedLinkError("Can't find dependent libraries");
            }
            if (bridgeBoundTo == null) {
                bridgeBoundTo = bindsTo;
            }
        }

        @Override
        String bind(File service) {
            done.add("bind " + service.getName());
            return null;
        }

        boolean inHost;  // a 64-bit JVM: the service runs in the service host
        boolean folderTaken = true;  // whether the host takes the simulation's folder (lumapij not loaded before)

        @Override
        boolean serviceInHost() {
            return inHost;
        }

        @Override
        boolean serviceFolder(File folder) {
            done.add("service folder " + folder.getName());
            return folderTaken;
        }
    }

    private static File folder(Path temp) throws IOException {
        Path folder = Files.createDirectories(temp.resolve("simulation"));
        Files.write(folder.resolve("lumapi.dll"), new byte[] {1});
        Files.write(folder.resolve("lumapisim.dll"), new byte[] {2});
        return folder.toFile();
    }

    @Test
    void theSimulatedServiceIsLoadedByPathBeforeTheBridgeAndCheckedAfter(@TempDir Path temp) throws IOException {
        File folder = folder(temp);
        String simulated = new File(folder, "lumapi.dll").getPath();
        Played played = new Played(null, simulated.toUpperCase(java.util.Locale.ROOT));  // Windows: any case
        WindowsLoading.load(played, folder, "lumapisim.dll", new ArrayList<>());
        assertEquals(Arrays.asList("load lumapisim.dll", "ask", "load lumapi.dll", "bridge", "ask", "bind lumapi.dll"),
                played.done);
    }

    @Test
    void onA64BitJvmTheHostTakesTheSimulationsFolderAndTheSwitchesComeFromTheProxy(@TempDir Path temp)
            throws IOException {
        File folder = folder(temp);
        String proxy = "C:\\Users\\me\\cache\\lumapij\\service-host\\lumapi.dll";
        Played played = new Played(null, proxy);
        played.inHost = true;
        WindowsLoading.load(played, folder, "lumapisim.dll", new ArrayList<>());
        // The 32-bit simulated service is never loaded into the 64-bit JVM; the proxy is what binds.
        assertEquals(Arrays.asList("load lumapisim.dll", "service folder simulation", "bridge", "ask",
                "bind " + new File(proxy).getName()), played.done);

        // lumapij.dll was loaded before with another service folder: refused before the bridge is touched.
        Played usedFirst = new Played(proxy, null);
        usedFirst.inHost = true;
        usedFirst.folderTaken = false;
        IllegalStateException early = assertThrows(IllegalStateException.class,
                () -> WindowsLoading.load(usedFirst, folder, "lumapisim.dll", new ArrayList<>()));
        assertTrue(early.getMessage().contains("eWirelessAPI was used before it"), early.getMessage());
        assertEquals(Arrays.asList("load lumapisim.dll", "service folder simulation"), usedFirst.done);
    }

    @Test
    void eachWayOfMissingTheSimulatedServiceIsRefusedWithWhatHappened(@TempDir Path temp) throws IOException {
        File folder = folder(temp);
        String simulated = new File(folder, "lumapi.dll").getPath();
        String real = "C:\\Program Files\\Maker\\lumapi.dll";
        // The API was used first: the bridge is bound to the real service; nothing of the simulation's
        // service is loaded, and the message says what to do.
        Played usedFirst = new Played(real, null);
        IllegalStateException early = assertThrows(IllegalStateException.class,
                () -> WindowsLoading.load(usedFirst, folder, "lumapisim.dll", new ArrayList<>()));
        assertTrue(early.getMessage().contains("eWirelessAPI was used before it"), early.getMessage());
        assertTrue(early.getMessage().contains(real), early.getMessage());
        assertEquals(Arrays.asList("load lumapisim.dll", "ask"), usedFirst.done, "the stand-in was never loaded");

        // Loaded already with the simulated service (a second call of another class loader): fine.
        Played again = new Played(simulated, null);
        WindowsLoading.load(again, folder, "lumapisim.dll", new ArrayList<>());
        assertTrue(again.done.contains("bind lumapi.dll"), again.done.toString());

        // The bridge bound to another lumapi.dll after all: refused, never bound.
        Played elsewhere = new Played(null, real);
        IllegalStateException late = assertThrows(IllegalStateException.class,
                () -> WindowsLoading.load(elsewhere, folder, "lumapisim.dll", new ArrayList<>()));
        assertTrue(late.getMessage().contains("not to the simulated"), late.getMessage());
        assertTrue(!elsewhere.done.contains("bind lumapi.dll"));

        // The bridge cannot load (a first attempt before the switch failed, and its failure stays).
        Played failing = new Played(null, simulated);
        failing.bridgeFails = true;
        UnsatisfiedLinkError failed = assertThrows(UnsatisfiedLinkError.class,
                () -> WindowsLoading.load(failing, folder, "lumapisim.dll", new ArrayList<>()));
        assertTrue(failed.getMessage().contains("Can't find dependent libraries"), failed.getMessage());
        assertTrue(failed.getMessage().contains("switched on before it"), failed.getMessage());

        // A folder without the simulated service: nothing is loaded.
        Files.delete(folder.toPath().resolve("lumapi.dll"));
        Played missing = new Played(null, simulated);
        UnsatisfiedLinkError absent = assertThrows(UnsatisfiedLinkError.class,
                () -> WindowsLoading.load(missing, folder, "lumapisim.dll", new ArrayList<>()));
        assertTrue(absent.getMessage().contains("no such file " + new File(folder, "lumapi.dll")), absent.getMessage());
        assertTrue(missing.done.isEmpty(), missing.done.toString());
    }
}
