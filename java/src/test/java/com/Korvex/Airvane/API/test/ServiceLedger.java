package com.Korvex.Airvane.API.test;

/** The stand-in's ledger of posted event records: how often each was handed back. */
public record ServiceLedger(int posted, int freedOnce, int neverFreed, int freedMore, int unknownFrees) {
}
