package com.Korvex.Airvane.API.demo;

import java.io.PrintStream;
import java.util.List;
import java.util.Locale;

/** Where the monitor shows itself: a screen redrawn in place on a terminal, or plain lines. */
abstract class Output {
    protected final PrintStream out;

    Output(PrintStream out) {
        this.out = out;
    }

    /** A line above the monitor (session opened, session closed). */
    void line(String text) {
        out.println(text);
        out.flush();
    }

    /** The monitor's current screen; shown now or not, as the kind of output wants. */
    abstract void frame(List<String> lines);

    /** Each event line as it comes. */
    abstract void event(String line);

    /** How many lines a frame may have; as many as it likes unless the output is a screen. */
    int rows() {
        return Integer.MAX_VALUE;
    }

    /** The monitor is done: leave the terminal as it was found. */
    void finish() {
        out.flush();
    }

    /** Redraws the screen over its previous self with ANSI cursor movements. */
    static final class Ansi extends Output {
        private static final long ASK_NANOS = 1_000_000_000L;  // a resized terminal is seen within a second

        private TerminalSize size;
        private long askedAt;
        private int drawn;

        Ansi(PrintStream out) {
            super(out);
            size = TerminalSize.ask();
            askedAt = System.nanoTime();
            out.print("\u001b[?25l");  // no blinking cursor over the screen
        }

        /** The terminal's size, asked again now and then; a new size starts a clean screen. */
        private TerminalSize size() {
            long now = System.nanoTime();
            if (now - askedAt >= ASK_NANOS) {
                askedAt = now;
                TerminalSize asked = TerminalSize.ask();
                if (!asked.equals(size)) {
                    size = asked;
                    // The terminal has rewrapped what was drawn: counting lines back up no longer works.
                    out.print("\u001b[H\u001b[2J");
                    drawn = 0;
                }
            }
            return size;
        }

        @Override
        int rows() {
            // The cursor rests on the row below the frame: one row more and the top would scroll away.
            return Math.max(1, size().rows - 1);
        }

        @Override
        void line(String text) {
            drawn = 0;  // what follows starts below the line
            super.line(text);
        }

        @Override
        void frame(List<String> lines) {
            int width = Math.max(1, size().columns - 1);  // a line that wraps would throw the redrawing off
            List<String> fitting = lines.size() > rows() ? lines.subList(0, rows()) : lines;
            StringBuilder screen = new StringBuilder();
            if (drawn > 0) {
                screen.append(String.format(Locale.ROOT, "\u001b[%dA", drawn));
            }
            for (String line : fitting) {
                String shown = line.length() > width ? line.substring(0, width) : line;
                screen.append("\r\u001b[2K").append(shown).append('\n');
            }
            out.print(screen);
            out.flush();
            drawn = fitting.size();
        }

        @Override
        void event(String line) {
            // shown in the screen's list of last events
        }

        @Override
        void finish() {
            out.print("\u001b[?25h");
            super.finish();
        }
    }

    /** One line per event and a status line now and then: for logs, pipes and tests. */
    static final class Plain extends Output {
        private long lastStatus = System.nanoTime();  // the first after a second, once there is news

        Plain(PrintStream out) {
            super(out);
        }

        @Override
        void frame(List<String> lines) {
            long now = System.nanoTime();
            if (now - lastStatus < 1_000_000_000L) {
                return;
            }
            lastStatus = now;
            // The signal, battery and network lines of the screen, on one line.
            StringBuilder status = new StringBuilder("status ");
            for (String line : lines) {
                if (line.startsWith("Signal") || line.startsWith("Battery") || line.startsWith("Network ")) {
                    status.append(" | ").append(line.replaceAll("\\s+", " ").trim());
                }
            }
            line(status.toString());
        }

        @Override
        void event(String line) {
            out.println(line);
        }
    }
}
