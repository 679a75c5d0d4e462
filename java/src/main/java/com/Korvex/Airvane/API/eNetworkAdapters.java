package com.Korvex.Airvane.API;

import java.util.Arrays;
import java.util.Collections;
import java.util.List;

/**
 * The network adapters that the service reports with the NetworkAdapters event.
 *
 * <p>The native library always passes an array of ten names; the slots after the last listed adapter hold
 * empty strings. The count is the number of names delivered, at most ten: names beyond the tenth that the
 * service listed are not carried by the event.
 */
public final class eNetworkAdapters {
    private final int count;
    private final int value;
    private final String[] names;

    /**
     * The adapters of one event, as the event thread builds them.
     *
     * @param count the number of names delivered
     * @param value the record's value at offset 28
     * @param names the name slots (copied); null counts as none
     */
    public eNetworkAdapters(int count, int value, String[] names) {
        this.count = count;
        this.value = value;
        // A copy, so that neither the caller nor a listener can change what others see.
        this.names = names == null ? new String[0] : names.clone();
    }

    /**
     * The number of adapter names the event delivered, at most ten.
     *
     * @return the number of listed adapters
     */
    public int getCount() {
        return count;
    }

    /**
     * The record's value at offset 28.
     *
     * @return the value, unchanged
     */
    public int getValue() {
        return value;
    }

    /**
     * All name slots, listed or not.
     *
     * @return a copy of the slots; those after the listed adapters hold ""
     */
    public String[] getNames() {
        return names.clone();
    }

    /**
     * The names of the listed adapters: the first {@link #getCount} slots, at most all of them.
     *
     * @return an unmodifiable list of the names, in the service's order
     */
    public List<String> getAdapterNames() {
        long listed = Math.min(Integer.toUnsignedLong(count), names.length);
        return Collections.unmodifiableList(Arrays.asList(Arrays.copyOf(names, (int) listed)));
    }

    @Override
    public String toString() {
        return "eNetworkAdapters[count=" + Integer.toUnsignedString(count) + ", value=" + value
                + ", names=" + getAdapterNames() + "]";
    }
}
