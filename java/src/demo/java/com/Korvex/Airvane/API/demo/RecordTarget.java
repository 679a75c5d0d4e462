package com.Korvex.Airvane.API.demo;

import java.io.IOException;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardOpenOption;

/** Whether --record's file can be written, found out before the session opens. */
final class RecordTarget {
    private RecordTarget() {
    }

    /**
     * Null when {@code file} can be written; else why not, in words. The file is opened for writing as
     * the recorder will open it, without changing it: a file made for the test is removed again.
     */
    static String whyNotWritable(Path file) {
        Path absolute = file.toAbsolutePath();
        Path folder = absolute.getParent();
        if (folder != null && !Files.isDirectory(folder)) {
            return "there is no folder " + folder;
        }
        if (Files.isDirectory(absolute)) {
            return "it is a folder";
        }
        boolean existed = Files.exists(absolute, LinkOption.NOFOLLOW_LINKS);
        try (FileChannel channel = FileChannel.open(absolute, StandardOpenOption.WRITE, StandardOpenOption.CREATE)) {
            channel.size();
        } catch (IOException | SecurityException e) {
            return "it cannot be written (" + e.getClass().getSimpleName() + ": " + e.getMessage() + ")";
        }
        if (!existed) {
            try {
                Files.deleteIfExists(absolute);
            } catch (IOException e) {
                // the recorder replaces it anyway
            }
        }
        return null;
    }
}
