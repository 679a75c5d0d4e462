package com.Korvex.Airvane.API.simulation;

/**
 * A scenario that the simulated service refused: the message names the source and the line,
 * {@code "delivery-round.scenario:14: percent: '4l' is not a number"}.
 */
public final class ScenarioException extends Exception {
    private static final long serialVersionUID = 1L;

    /** The file name, or the name given with the scenario text. */
    private final String source;
    /** The line that is wrong, 1 for the first; 0 when the problem is not one line's. */
    private final int line;

    /**
     * A refused scenario.
     *
     * @param message the whole message, naming the source and the line
     * @param source the file name, or the name given with the scenario text
     * @param line the line that is wrong, 1 for the first; 0 when the problem is not one line's
     */
    public ScenarioException(String message, String source, int line) {
        super(message);
        this.source = source;
        this.line = line;
    }

    /**
     * Where the scenario came from.
     *
     * @return the file name, or the name given with the scenario text
     */
    public String getSource() {
        return source;
    }

    /**
     * Which line of the scenario is wrong.
     *
     * @return the line, 1 for the first; 0 when the problem is not one line's (an unreadable file)
     */
    public int getLine() {
        return line;
    }
}
