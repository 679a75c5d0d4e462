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

    /** The monitor is done: leave the terminal as it was found. */
    void finish() {
        out.flush();
    }

    /** Redraws the screen over its previous self with ANSI cursor movements. */
    static final class Ansi extends Output {
        private final int width;
        private int drawn;

        Ansi(PrintStream out) {
            super(out);
            int columns = 100;
            try {
                columns = Integer.parseInt(System.getenv().getOrDefault("COLUMNS", "100"));
            } catch (NumberFormatException e) {
                // keep 100
            }
            width = Math.max(40, columns) - 1;  // a line that wraps would throw the redrawing off
            out.print("\u001b[?25l");  // no blinking cursor over the screen
        }

        @Override
        void line(String text) {
            drawn = 0;  // what follows starts below the line
            super.line(text);
        }

        @Override
        void frame(List<String> lines) {
            StringBuilder screen = new StringBuilder();
            if (drawn > 0) {
                screen.append(String.format(Locale.ROOT, "\u001b[%dA", drawn));
            }
            for (String line : lines) {
                String shown = line.length() > width ? line.substring(0, width) : line;
                screen.append("\r\u001b[2K").append(shown).append('\n');
            }
            out.print(screen);
            out.flush();
            drawn = lines.size();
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
