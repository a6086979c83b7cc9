#pragma once
// Registry values addressed by one path string: root, "\", subkey, "\", value name, for
// example "HKCU\Software\Jaxtorin\Glimmora\UserDataFolder". The root is one of HKCR, HKCU,
// HKLM, HKU, HKCC and HKDD, written in upper case. With a single "\" the text after it names
// both the subkey and the value. Paths of 256 characters or more are refused.
#include <cstdint>

#include "Registry.h"
#include "TString.h"

// Reads the value into data (the stored type is not examined). Returns the number of bytes
// read; 0 when the path, key or value is missing or the value is larger than size. A null
// data asks only for the value's size.
uint32_t RegGetPathValue(const wchar_t* path, void* data, uint32_t size);

// Creates the subkey when missing and writes the value. For the string types (REG_SZ,
// REG_EXPAND_SZ, REG_MULTI_SZ) data is wide text; the size counts two bytes per character as
// the registry does, and the value is stored as UTF-16LE. A size of 0 follows from the type:
// REG_SZ and REG_EXPAND_SZ the text with its terminator, REG_DWORD 4, REG_QWORD 8, others 0.
bool RegSetPathValue(const wchar_t* path, const void* data, uint32_t type, int32_t size);

// Deletes the value; the subkey stays. False when the key or the value is missing.
bool RegDeletePathValue(const wchar_t* path);

// Sets out to the default (empty for null), then reads up to 4096 bytes of string value;
// on success out takes the text and the answer is true.
bool RegGetPathString(const wchar_t* path, TString<wchar_t, 8>& out, const wchar_t* def);
