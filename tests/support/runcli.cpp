/*
 * Runs the command-line program as a child process and gathers its exit code and both output
 * streams.
 */
#include "support/runcli.h"

#include <QProcess>

CliRun RunCli(const QStringList& args, const QString& workFolder,
              const QProcessEnvironment& environment) {
    QProcess cli;
    cli.setWorkingDirectory(workFolder);
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(SKYLARK_CLI), args);
    CliRun run;
    // Waits at most 120000 ms, two minutes; a failed start, a timeout or a crash leaves exitCode
    // at -1.
    if (cli.waitForFinished(120000) && cli.exitStatus() == QProcess::NormalExit)
        run.exitCode = cli.exitCode();
    run.out = cli.readAllStandardOutput();
    run.err = cli.readAllStandardError();
    return run;
}
