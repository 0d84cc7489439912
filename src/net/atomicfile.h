#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Writes the bytes under a temporary name in the target's folder and renames that over the
// target, so the target is either untouched or complete. mode is the new file's permission
// (the umask applies). Returns 0, or the system error number of the failing step.
int WriteFileAtomically(const QString& path, const QByteArray& bytes, mode_t mode);
