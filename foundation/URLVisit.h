#pragma once
// Fire-and-forget visit of a web address (usage statistics): the request runs on a thread
// the library owns, with a time limit; the answer is never read and nothing is reported.

// The user agent the visits send.
extern const char* const kVisitUserAgent;

// Copies the address (null counts as empty) and returns at once; the visit runs later.
void VisitURLAsync(const wchar_t* url);

// Waits up to timeoutMs for the visits under way to end; true when none is left. The library
// does this (bounded) when it unloads, after aborting what is still running.
bool WaitURLVisits(int timeoutMs);
