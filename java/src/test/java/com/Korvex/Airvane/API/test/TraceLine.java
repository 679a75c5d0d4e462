package com.Korvex.Airvane.API.test;

/** One line that the stand-in trace library's {@code trace} entry wrote: the component and the formatted text. */
public record TraceLine(String component, String text) {
}
