package com.Korvex.Airvane.API.session;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.Korvex.Airvane.API.test.ChildRun;

import java.io.BufferedReader;
import java.io.File;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.LinkedBlockingQueue;
import java.util.concurrent.TimeUnit;

import org.junit.jupiter.api.Test;

/**
 * The event thread is named lumapij-events. By default it is an ordinary thread, so an open session keeps
 * a JVM whose main has returned alive, as an open window would; with lumapij.eventThread.daemon=true it
 * is a daemon thread, and the JVM exits without eCloseApi. Each case in a child JVM under -Xcheck:jni.
 */
class EventThreadDaemonTest {
    private static final long CHILD_TIMEOUT_SECONDS = 60;

    /** A child JVM running {@link OpenAndReturn}, its output read line by line as it comes. */
    private static final class Child implements AutoCloseable {
        private static final String END = "\u0000end of output";
        final Process process;
        final Writer in;
        final List<String> lines = new ArrayList<>();
        private final BlockingQueue<String> arriving = new LinkedBlockingQueue<>();

        Child(String... properties) throws IOException {
            List<String> command = new ArrayList<>();
            command.add(System.getProperty("java.home") + File.separator + "bin" + File.separator + "java");
            command.add("-Xcheck:jni");
            command.add("-Djava.library.path=" + ChildRun.runnerProperty("lumapij.test.bin"));
            // The build's own bridge, not the copy of the jar on the class path.
            command.add("-Dlumapij.library=" + new File(ChildRun.runnerProperty("lumapij.test.bin"),
                    System.mapLibraryName("lumapij")));
            for (String property : properties) {
                command.add("-D" + property);
            }
            command.add("-cp");
            command.add(ChildRun.runnerProperty("lumapij.test.classpath"));
            command.add(OpenAndReturn.class.getName());
            process = new ProcessBuilder(command).redirectErrorStream(true).start();
            in = new OutputStreamWriter(process.getOutputStream(), StandardCharsets.UTF_8);
            Thread reader = new Thread(() -> {
                try (BufferedReader out = new BufferedReader(
                        new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
                    for (String line; (line = out.readLine()) != null;) {
                        arriving.add(line);
                    }
                } catch (IOException e) {
                    arriving.add("reading the child's output: " + e);
                }
                arriving.add(END);
            }, "child output");
            reader.setDaemon(true);
            reader.start();
        }

        /** Takes lines until one equals {@code expected} (true), or the output ends or stays silent (false). */
        boolean expect(String expected) throws InterruptedException {
            for (;;) {
                String line = arriving.poll(CHILD_TIMEOUT_SECONDS, TimeUnit.SECONDS);
                if (line == null || line.equals(END)) {
                    return false;
                }
                lines.add(line);
                if (line.equals(expected)) {
                    return true;
                }
            }
        }

        void say(String line) throws IOException {
            in.write(line + "\n");
            in.flush();
        }

        /** Waits for the child to end and takes what it still printed; its exit status. */
        int exit() throws Exception {
            assertTrue(process.waitFor(CHILD_TIMEOUT_SECONDS, TimeUnit.SECONDS), "the child JVM did not exit: " + lines);
            expect(END);
            for (String line : lines) {
                assertFalse(ChildRun.JNI_MISUSE.matcher(line).find(), "JNI misuse reported: " + lines);
            }
            return process.exitValue();
        }

        @Override
        public void close() {
            process.destroyForcibly();
        }
    }

    @Test
    void byDefaultAnOpenSessionKeepsTheJvmAliveAfterMainReturns() throws Exception {
        try (Child child = new Child()) {
            assertTrue(child.expect("event thread: lumapij-events daemon=false"), "output " + child.lines);
            assertTrue(child.expect("main returns"), "output " + child.lines);
            child.say("ping");
            assertTrue(child.expect("alive"), "the JVM ended with the session open: " + child.lines);
            child.say("close");
            assertTrue(child.expect("closing"), "output " + child.lines);
            assertEquals(0, child.exit(), "output " + child.lines);
        }
    }

    @Test
    void asADaemonTheEventThreadLetsTheJvmExitWithTheSessionOpen() throws Exception {
        try (Child child = new Child("lumapij.eventThread.daemon=true")) {
            assertTrue(child.expect("event thread: lumapij-events daemon=true"), "output " + child.lines);
            assertTrue(child.expect("main returns"), "output " + child.lines);
            assertEquals(0, child.exit(), "output " + child.lines);
            assertFalse(child.lines.stream().anyMatch(line -> line.startsWith("closing")), "output " + child.lines);
        }
    }
}
