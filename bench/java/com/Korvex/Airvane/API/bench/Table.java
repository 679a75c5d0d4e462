package com.Korvex.Airvane.API.bench;

import java.util.ArrayList;
import java.util.List;

/** A table printed with aligned columns, as the benchmarks report. */
final class Table {
    private final String title;
    private final List<String[]> rows = new ArrayList<>();

    Table(String title, String... header) {
        this.title = title;
        rows.add(header);
    }

    void row(Object... cells) {
        String[] texts = new String[cells.length];
        for (int i = 0; i < cells.length; i++) {
            texts[i] = String.valueOf(cells[i]);
        }
        rows.add(texts);
    }

    void print() {
        int columns = rows.get(0).length;
        int[] widths = new int[columns];
        for (String[] row : rows) {
            for (int i = 0; i < columns; i++) {
                widths[i] = Math.max(widths[i], i < row.length ? row[i].length() : 0);
            }
        }
        System.out.println();
        System.out.println(title);
        for (int r = 0; r < rows.size(); r++) {
            StringBuilder line = new StringBuilder("| ");
            for (int i = 0; i < columns; i++) {
                String cell = i < rows.get(r).length ? rows.get(r)[i] : "";
                line.append(cell).append(" ".repeat(widths[i] - cell.length())).append(" | ");
            }
            System.out.println(line.toString().stripTrailing());
            if (r == 0) {
                StringBuilder rule = new StringBuilder("|");
                for (int i = 0; i < columns; i++) {
                    rule.append("-".repeat(widths[i] + 2)).append("|");
                }
                System.out.println(rule);
            }
        }
    }

    static String rate(double perSecond) {
        return perSecond >= 1e6 ? String.format("%.2f M/s", perSecond / 1e6) : String.format("%.0f k/s", perSecond / 1e3);
    }

    static String ratio(double value) {
        return String.format("%.2f", value);
    }

    static String micros(double nanos) {
        return String.format("%.1f us", nanos / 1e3);
    }

    static String nanos(double nanos) {
        return String.format("%.0f ns", nanos);
    }

    static String verdict(boolean met) {
        return met ? "met" : "MISSED";
    }
}
