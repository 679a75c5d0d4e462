package com.Korvex.Airvane.API.demo;

import java.nio.charset.Charset;
import java.util.List;

/** A short history of percentages drawn as one line of bars. */
final class Sparkline {
    private static final String BLOCKS = "\u2581\u2582\u2583\u2584\u2585\u2586\u2587\u2588";
    private static final String ASCII = "_.-~=+*#";

    private final String bars;

    /** Block characters when {@code charset} can show them, else ASCII. */
    Sparkline(Charset charset) {
        bars = charset.newEncoder().canEncode(BLOCKS) ? BLOCKS : ASCII;
    }

    String draw(List<Integer> percentages) {
        StringBuilder line = new StringBuilder(percentages.size());
        for (int percent : percentages) {
            int clamped = Math.max(0, Math.min(100, percent));
            line.append(bars.charAt(Math.min(bars.length() - 1, clamped * bars.length() / 100)));
        }
        return line.toString();
    }
}
