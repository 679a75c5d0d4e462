package com.Korvex.Airvane.API.demo;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.concurrent.TimeUnit;

/**
 * The size of the terminal the monitor draws on, as the terminal itself tells it. Shells keep COLUMNS
 * and LINES to themselves, so those are only the second choice.
 */
final class TerminalSize {
    static final TerminalSize FALLBACK = new TerminalSize(24, 80);

    final int rows;
    final int columns;

    TerminalSize(int rows, int columns) {
        this.rows = rows;
        this.columns = columns;
    }

    /** The controlling terminal's size (stty size), else LINES and COLUMNS, else 24 rows of 80 columns. */
    static TerminalSize ask() {
        TerminalSize told = parse(sttySize());
        if (told != null) {
            return told;
        }
        return new TerminalSize(positive(System.getenv("LINES"), FALLBACK.rows),
                positive(System.getenv("COLUMNS"), FALLBACK.columns));
    }

    /** "ROWS COLUMNS" as stty prints it; null for anything else, and for the 0 0 of a terminal with no size. */
    static TerminalSize parse(String text) {
        if (text == null) {
            return null;
        }
        String[] fields = text.trim().split("\\s+");
        if (fields.length != 2) {
            return null;
        }
        int rows = positive(fields[0], 0);
        int columns = positive(fields[1], 0);
        return rows > 0 && columns > 0 ? new TerminalSize(rows, columns) : null;
    }

    private static int positive(String text, int otherwise) {
        if (text == null || !text.matches("[0-9]{1,5}")) {
            return otherwise;
        }
        int value = Integer.parseInt(text);
        return value > 0 ? value : otherwise;
    }

    /** What stty says of /dev/tty (the terminal even when stdin is redirected); null where there is none. */
    private static String sttySize() {
        File tty = new File("/dev/tty");
        if (!tty.exists()) {
            return null;  // Windows, or no terminal at all
        }
        try {
            Process stty = new ProcessBuilder("stty", "size")
                    .redirectInput(ProcessBuilder.Redirect.from(tty))
                    .redirectError(ProcessBuilder.Redirect.appendTo(new File("/dev/null")))
                    .start();
            String output = readAll(stty.getInputStream());
            if (!stty.waitFor(2, TimeUnit.SECONDS)) {
                stty.destroy();
                return null;
            }
            return stty.exitValue() == 0 ? output : null;
        } catch (IOException e) {
            return null;  // no stty, or /dev/tty cannot be opened (no controlling terminal)
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return null;
        }
    }

    private static String readAll(InputStream in) throws IOException {
        try (InputStream input = in) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            byte[] buffer = new byte[64];
            for (int n; (n = input.read(buffer)) > 0;) {
                bytes.write(buffer, 0, n);
            }
            return new String(bytes.toByteArray(), StandardCharsets.US_ASCII);
        }
    }

    @Override
    public boolean equals(Object other) {
        return other instanceof TerminalSize && ((TerminalSize) other).rows == rows
                && ((TerminalSize) other).columns == columns;
    }

    @Override
    public int hashCode() {
        return rows * 31 + columns;
    }
}
