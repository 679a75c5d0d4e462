package com.Korvex.Airvane.API;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.Charset;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * The registry values that the bridge and the service host read (src/trace/trace_config.cpp), read with
 * Windows' own {@code reg.exe}: the self-check runs where no native library may load, and reg.exe reads
 * either view whatever this JVM's bitness. The product's installer is 32-bit, so the values live in the
 * 32-bit view, which the bridge and the host read; a value found only in the 64-bit view is one they do
 * not see.
 */
final class RegistryValues {
    static final String PRODUCT_KEY = "HKLM\\SOFTWARE\\Korvex\\Airvane";

    /** A value that the bridge or the host reads: its key, its name and who reads it. */
    static final class Wanted {
        final String key;
        final String name;
        final String readBy;

        Wanted(String key, String name, String readBy) {
            this.key = key;
            this.name = name;
            this.readBy = readBy;
        }
    }

    static final List<Wanted> WANTED = Collections.unmodifiableList(Arrays.asList(
            new Wanted(PRODUCT_KEY, "InstallPath",
                    "the folder of the trace library lumtrace.dll, read where the service runs (the JVM or the host)"),
            new Wanted(PRODUCT_KEY + "\\Trace", "Components",
                    "the components that may trace (LUMAPIJ: the bridge, LUMAPIHOST: the host); none: all")));

    /** What one view gave for one value: its data, or null with why not. */
    static final class Reading {
        final Wanted value;
        /** 32 or 64. */
        final int view;
        final String data;
        final String absence;

        Reading(Wanted value, int view, String data, String absence) {
            this.value = value;
            this.view = view;
            this.data = data;
            this.absence = absence;
        }
    }

    private RegistryValues() {
    }

    /**
     * Reads every wanted value in each of {@code views} (32, 64) with the program {@code reg}, one
     * {@code reg query /s} of the product's key per view.
     */
    static List<Reading> read(List<String> reg, int... views) {
        List<Reading> readings = new ArrayList<>();
        for (int view : views) {
            List<String> command = new ArrayList<>(reg);
            command.addAll(Arrays.asList("query", PRODUCT_KEY, "/s", "/reg:" + view));
            String output;
            String failure = null;
            try {
                Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
                process.getOutputStream().close();
                output = readAll(process.getInputStream());
                if (!process.waitFor(60, TimeUnit.SECONDS)) {
                    process.destroyForcibly();
                    failure = "reg.exe did not answer within 60 s";
                }
            } catch (IOException e) {
                output = "";
                failure = "reg.exe could not be run (" + e.getMessage() + ")";
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                output = "";
                failure = "interrupted";
            }
            for (Wanted value : WANTED) {
                String data = failure == null ? parse(output, value.key, value.name) : null;
                readings.add(new Reading(value, view, data, failure != null ? failure : data == null ? "not set" : null));
            }
        }
        return readings;
    }

    /**
     * The data of the value {@code name} of {@code key} in what {@code reg query /s} printed: under the
     * line that names the key, the line {@code <spaces>name<spaces>REG_xxx<spaces>data}; null when there
     * is none. An empty value has empty data.
     */
    static String parse(String output, String key, String name) {
        String shortKey = key.replaceFirst("^HKLM\\\\", "HKEY_LOCAL_MACHINE\\\\");
        boolean inKey = false;
        for (String line : output.split("\r?\n")) {
            String trimmed = line.trim();
            if (trimmed.startsWith("HKEY_")) {
                inKey = trimmed.equalsIgnoreCase(shortKey);
                continue;
            }
            String[] parts = trimmed.split("\\s{2,}|\t", 3);
            if (inKey && parts.length >= 2 && parts[0].equalsIgnoreCase(name) && parts[1].startsWith("REG_")) {
                return parts.length == 3 ? parts[2] : "";
            }
        }
        return null;
    }

    private static String readAll(InputStream in) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        for (int n; (n = in.read(buffer)) > 0; ) {
            bytes.write(buffer, 0, n);
        }
        return new String(bytes.toByteArray(), Charset.defaultCharset());
    }
}
