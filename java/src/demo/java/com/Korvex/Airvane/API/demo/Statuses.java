package com.Korvex.Airvane.API.demo;

import com.Korvex.Airvane.API.eStatus;

/** How the demo prints a status: its number and what it means. */
final class Statuses {
    private Statuses() {
    }

    /**
     * "status N (meaning)": for 0 the meaning is {@code success} when given (what the call achieved), else
     * {@link eStatus#describe}'s.
     */
    static String text(int status, String success) {
        String meaning = status == eStatus.SUCCESS && success != null ? success : eStatus.describe(status);
        return "status " + status + " (" + meaning + ")";
    }
}
