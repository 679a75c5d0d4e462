package com.Korvex.Airvane.API.simulation;

/**
 * A scenario that the simulated service refused: the message names the source and the line,
 * {@code "delivery-round.scenario:14: percent: '4l' is not a number"}.
 */
public final class ScenarioException extends Exception {
    private static final long serialVersionUID = 1L;

    private final String source;
    private final int line;

    public ScenarioException(String message, String source, int line) {
        super(message);
        this.source = source;
        this.line = line;
    }

    /** The file name, or the name given with the scenario text. */
    public String getSource() {
        return source;
    }

    /** The line that is wrong, 1 for the first; 0 when the problem is not one line's (an unreadable file). */
    public int getLine() {
        return line;
    }
}
