// subscriptions.json as any version, the user or damage left it.

#include "fuzzsupport.h"
#include "subscriptions/subscriptionfile.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString folder = ScratchFolder(QStringLiteral("subscriptions"));
    SubscriptionFile file(folder);
    QFile::remove(file.path() + QStringLiteral(".bak"));
    WriteScratchFile(file.path(), InputBytes(data, size));

    QList<Subscription> read;
    QString notice;
    QString error;
    if (!file.read(read, notice, error))
        return 0;
    for (const Subscription& subscription : read)
        FindSubscription(read, subscription.name);

    // Once the program has written the list, writing it again changes no byte: what it writes
    // reads back as it was.
    const auto rewrite = [](QList<Subscription>&) {
        return true;
    };
    if (!file.edit(rewrite, notice, error))
        return 0;
    const QByteArray written = ReadScratchFile(file.path());
    FUZZ_PROMISE(file.edit(rewrite, notice, error), error);
    FUZZ_PROMISE(ReadScratchFile(file.path()) == written, QString::fromUtf8(written));
    return 0;
}
