package com.Korvex.Airvane.API;

/** Text forms shared by the value classes' toString. */
final class Texts {
    private Texts() {
    }

    static String quote(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    static String flags(boolean... flags) {
        StringBuilder out = new StringBuilder(flags.length);
        for (boolean flag : flags) {
            out.append(flag ? '1' : '0');
        }
        return out.toString();
    }
}
