#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun {
    int exitCode = -1; // -1 when it did not end normally in time
    QByteArray out;
    QByteArray err;
};

// Runs skylark-cli with the arguments in the folder and waits for it to end.
CliRun RunCli(const QStringList& args, const QString& workFolder,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
