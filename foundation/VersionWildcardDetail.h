#pragma once
// Internal: the "*"/"?" wildcard matchers of the module list and the folder scan. Not exported,
// never installed.

// Plain wildcard match of the whole text: "?" is any one character, "*" any run (also empty);
// ASCII letters compare without regard to case. A null text never matches; a null or empty
// pattern gives emptyResult.
bool MatchWildcardRec(const wchar_t* pattern, const wchar_t* text, bool emptyResult);

// True when the text matches one pattern of the ";"-separated list (one final ";" is dropped; an
// empty pattern inside the list matches every text). A null text never matches; a null or empty
// list gives emptyResult.
bool MatchWildcard(const wchar_t* list, const wchar_t* text, bool emptyResult);
