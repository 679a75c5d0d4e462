package com.Korvex.Airvane.API.test;

/**
 * The stand-in's ledger of its sessions since the last reset (see lumapi_control.h): opens it accepted
 * and refused, closes that ended a session and closes with none open, the sessions open now (kept by a
 * reset) and at most, opens accepted while another session was open, and the most eOpenApi/eCloseApi
 * calls that ran at the same time.
 */
public record ServiceSessions(int opens, int refusedOpens, int closes, int closesWithoutSession, int openNow,
                              int mostOpenAtOnce, int overlappingOpens, int mostCallsAtOnce) {
}
