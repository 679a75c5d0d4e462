package com.Korvex.Airvane.API.test;

import java.util.ArrayList;
import java.util.List;

/** One call of a service library operation as the stand-in logged it: the operation and its arguments. */
public final class ServiceCall {
    /** What the stand-in recorded of an argument. */
    public enum Kind {
        INT, POINTER, TEXT
    }

    private final String operation;
    private final int[] kinds;
    private final long[] values;
    private final String[] texts;
    private final int threadId;

    /** Built by the control natives. */
    ServiceCall(String operation, int[] kinds, long[] values, String[] texts, int threadId) {
        this.operation = operation;
        this.kinds = kinds.clone();
        this.values = values.clone();
        this.texts = texts.clone();
        this.threadId = threadId;
    }

    public String operation() {
        return operation;
    }

    public int argumentCount() {
        return kinds.length;
    }

    public Kind kind(int index) {
        return Kind.values()[kinds[index]];
    }

    /** The int argument at {@code index}; fails if the argument is no int. */
    public int intArg(int index) {
        require(index, Kind.INT);
        return (int) values[index];
    }

    /** The address passed at {@code index} (pointer or text), 0 for null. */
    public long address(int index) {
        if (kind(index) == Kind.INT) {
            throw new IllegalStateException(operation + " argument " + index + " is an int");
        }
        return values[index];
    }

    /** The text passed at {@code index}, up to its terminator; null when a null pointer was passed. */
    public String text(int index) {
        require(index, Kind.TEXT);
        return texts[index];
    }

    /** GetCurrentThreadId() of the thread that called. */
    public int threadId() {
        return threadId;
    }

    private void require(int index, Kind kind) {
        if (kind(index) != kind) {
            throw new IllegalStateException(operation + " argument " + index + " is " + kind(index) + ", not " + kind);
        }
    }

    @Override
    public String toString() {
        List<String> arguments = new ArrayList<>();
        for (int i = 0; i < kinds.length; i++) {
            switch (kind(i)) {
                case INT:
                    arguments.add(Integer.toString((int) values[i]));
                    break;
                case POINTER:
                    arguments.add(values[i] == 0 ? "null" : "0x" + Long.toHexString(values[i]));
                    break;
                default:
                    arguments.add(texts[i] == null ? "null" : '"' + texts[i] + '"');
                    break;
            }
        }
        return operation + "(" + String.join(", ", arguments) + ")";
    }
}
