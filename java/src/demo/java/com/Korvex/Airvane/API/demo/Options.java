package com.Korvex.Airvane.API.demo;

import java.nio.file.Path;
import java.nio.file.Paths;

/** The demo's command line. */
final class Options {
    static final String USAGE = String.join("\n",
            "usage: demo [--seconds N] [--scenario FILE] [--seed N] [--plain] [--no-simulation]",
            "            [--user NAME] [--password TEXT] [--record FILE] [--service-host]",
            "  --seconds N      end after N seconds (default: run until Ctrl-C)",
            "  --scenario FILE  replay a scenario file (docs/scenario-format.md) instead of the built-in one",
            "  --seed N         the simulation's seed (default 1): one seed, one course of events",
            "  --plain          one line per event, even on a terminal",
            "  --no-simulation  leave the service library as it is (a real lumapi.dll)",
            "  --user, --password  what eLogon is given (default: demo, demo)",
            "  --record FILE    write every event heard into FILE, a scenario that --scenario replays",
            "  --service-host   run the service in the service host process lumapihost",
            "                   (as -Dlumapij.serviceHost=process does; a 64-bit Windows JVM always does)");

    /** Thrown for a command line that cannot be used; the message says why. */
    static final class UsageException extends Exception {
        private static final long serialVersionUID = 1L;

        UsageException(String message) {
            super(message);
        }
    }

    long runMillis = -1;  // negative: until stopped
    Path scenario;
    Path record;
    long seed = 1;
    boolean plain;
    boolean simulation = true;
    boolean serviceHost;
    String user = "demo";
    String password = "demo";

    static Options parse(String[] args) throws UsageException {
        Options options = new Options();
        for (int i = 0; i < args.length; i++) {
            String arg = args[i];
            switch (arg) {
                case "--seconds":
                    options.runMillis = Math.round(number(arg, value(args, ++i, arg), 0, 86400) * 1000);
                    break;
                case "--scenario":
                    options.scenario = Paths.get(value(args, ++i, arg));
                    break;
                case "--record":
                    options.record = Paths.get(value(args, ++i, arg));
                    break;
                case "--seed":
                    options.seed = seed(value(args, ++i, arg));
                    break;
                case "--plain":
                    options.plain = true;
                    break;
                case "--no-simulation":
                    options.simulation = false;
                    break;
                case "--service-host":
                    options.serviceHost = true;
                    break;
                case "--user":
                    options.user = value(args, ++i, arg);
                    break;
                case "--password":
                    options.password = value(args, ++i, arg);
                    break;
                case "-h":
                case "--help":
                    throw new UsageException("");
                default:
                    // Every value follows its option: a bare number would leave open what it counts.
                    if (arg.matches("[0-9][0-9.]*")) {
                        throw new UsageException(arg + " follows no option (a run time is --seconds N)");
                    }
                    throw new UsageException("unknown argument " + arg);
            }
        }
        if (!options.simulation && (options.scenario != null)) {
            throw new UsageException("--scenario needs the simulation; leave out --no-simulation");
        }
        return options;
    }

    private static String value(String[] args, int i, String option) throws UsageException {
        if (i >= args.length) {
            throw new UsageException(option + " needs a value");
        }
        return args[i];
    }

    private static double number(String option, String text, double low, double high) throws UsageException {
        try {
            double value = Double.parseDouble(text);
            if (value >= low && value <= high) {
                return value;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw new UsageException(option + " takes a number from " + (long) low + " to " + (long) high + ", not " + text);
    }

    private static long seed(String text) throws UsageException {
        try {
            return text.startsWith("0x") ? Long.parseUnsignedLong(text.substring(2), 16) : Long.parseUnsignedLong(text);
        } catch (NumberFormatException e) {
            throw new UsageException("--seed takes a number from 0 to 2^64-1, not " + text);
        }
    }
}
