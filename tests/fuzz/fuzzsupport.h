#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the fuzz targets share: the input as the readers receive it, a scratch folder for the
// readers of files, and how a broken promise ends the run.

QByteArray InputBytes(const uint8_t* data, size_t size);
// As the engine decodes pages: UTF-8, bytes that are none becoming U+FFFD.
QString InputText(const uint8_t* data, size_t size);

// A folder of this process's own, made on first use, ending with "/"; in memory where the
// system offers it, since the file targets write on every input.
QString ScratchFolder(const QString& name);
// Replaces the file's bytes.
void WriteScratchFile(const QString& path, const QByteArray& bytes);
QByteArray ReadScratchFile(const QString& path);

// Prints the promise and what broke it, then aborts: libFuzzer keeps the input as a finding.
[[noreturn]] void Broken(const char* promise, const QString& detail);
#define FUZZ_PROMISE(condition, detail)                                                            \
    do {                                                                                           \
        if (!(condition))                                                                          \
            Broken(#condition, detail);                                                            \
    } while (false)
