#pragma once
// The last step of every write that goes through a temporary file: the temporary file takes
// the target's place in one step.
#include <QString>

namespace jxplatform {

// Moves source to target, replacing an existing target file in one step: a reader sees the
// old target or the new one, never a part of either and never no file. Links are never
// followed: a target that is a symbolic link is itself replaced (the file it points to stays
// as it is), and a source that is a link moves as the link. Both names must be on one file
// system. On failure nothing has changed; false, with the system's reason in *error when it
// is given.
bool ReplaceFile(const QString& source, const QString& target, QString* error = nullptr);

// Swaps two existing entries (files or folders) in one step: a reader sees either the one or
// the other under each name, never neither. Links are not followed. Both names must be on one
// file system. False when the file system cannot swap (nothing has changed then).
bool ExchangePaths(const QString& first, const QString& second, QString* error = nullptr);

}  // namespace jxplatform
