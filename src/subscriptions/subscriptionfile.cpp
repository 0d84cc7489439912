/*
 * Keeps the subscriptions in one JSON file in the work folder, shared between programs through a
 * lock file. Reading, adding, removing and storing all pass through edit, which locks, reads the
 * whole list, lets a callback change it and writes it back only when the callback returns true. A
 * damaged file is set aside as a backup and the readable entries are written anew, so even a plain
 * read can write. A file of a higher version is read but never rewritten.
 */
#include "subscriptions/subscriptionfile.h"

#include "sites/jsontext.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QSaveFile>

namespace {

constexpr int FILE_VERSION = 1;
// Far beyond thousands of subscriptions: a larger file is no file of ours.
constexpr qint64 MAX_FILE_BYTES = 16 * 1024 * 1024;
constexpr int LOCK_WAIT_MS = 10000;

// An invalid time becomes an empty string, which TimeOf reads back as an invalid time, so "never
// updated" survives saving and loading.
QString TimeText(const QDateTime& time) {
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

QDateTime TimeOf(const QJsonValue& value) {
    return QDateTime::fromString(value.toString(), Qt::ISODate);
}

QJsonObject ToJson(const Subscription& subscription) {
    // Starts from the entry as it was read, so keys this program doesn't know are written back;
    // the known ones are then overwritten.
    QJsonObject object = subscription.stored;
    object[u"address"] = subscription.address;
    object[u"kind"] = KindKey(subscription.kind);
    object[u"name"] = subscription.name;
    object[u"saveTo"] = subscription.saveTo;
    object[u"added"] = TimeText(subscription.added);
    object[u"updated"] = TimeText(subscription.updated);
    object[u"newestPost"] = subscription.seen.newestPermalink;
    object[u"newestTime"] = double(subscription.seen.newestTime);
    object[u"postCount"] = subscription.seen.postCount;
    // The stored entry may still hold an earlier filter, so an emptied one has to be taken out
    // explicitly.
    if (subscription.filter.empty())
        object.remove(u"filter");
    else
        object[u"filter"] = FilterToJson(subscription.filter);
    const UpdateOutcome& last = subscription.last;
    object[u"last"] = QJsonObject{{QStringLiteral("newPosts"), last.newPosts},
                                  {QStringLiteral("pictures"), last.pictures},
                                  {QStringLiteral("failedPictures"), last.failedPictures},
                                  {QStringLiteral("failure"), last.failure},
                                  {QStringLiteral("gone"), last.gone}};
    return object;
}

// False for an entry that names no source this program can list.
bool FromJson(const QJsonObject& object, Subscription& subscription) {
    subscription.stored = object;
    subscription.address = object.value(u"address").toString();
    subscription.kind = KindOfKey(object.value(u"kind").toString());
    if (subscription.address.isEmpty() || subscription.kind == Source::None)
        return false;
    subscription.name = object.value(u"name").toString();
    subscription.saveTo = object.value(u"saveTo").toString();
    subscription.added = TimeOf(object.value(u"added"));
    subscription.updated = TimeOf(object.value(u"updated"));
    subscription.seen.newestPermalink = object.value(u"newestPost").toString();
    subscription.seen.newestTime = WholeNumber(object.value(u"newestTime"));
    // A missing count becomes -1, which keeps it apart from a real count of 0.
    subscription.seen.postCount = object.value(u"postCount").toInt(-1);
    subscription.filter = FilterFromJson(object.value(u"filter").toObject());
    const QJsonObject last = object.value(u"last").toObject();
    subscription.last.newPosts = last.value(u"newPosts").toInt();
    subscription.last.pictures = last.value(u"pictures").toInt();
    subscription.last.failedPictures = last.value(u"failedPictures").toInt();
    subscription.last.failure = last.value(u"failure").toString();
    subscription.last.gone = last.value(u"gone").toBool();
    return true;
}

bool Write(const QString& path, const QList<Subscription>& subscriptions, QString& error) {
    QJsonArray list;
    for (const Subscription& subscription : subscriptions)
        list.append(ToJson(subscription));
    const QJsonObject root{{QStringLiteral("version"), FILE_VERSION},
                           {QStringLiteral("subscriptions"), list}};
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failed
    // write leaves the previous list intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(root).toJson()) < 0 ||
        !file.commit()) {
        error = QStringLiteral("无法保存订阅文件%1：%2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace

SubscriptionFile::SubscriptionFile(const QString& workFolder)
    : path_(workFolder + QStringLiteral("subscriptions.json")) {}

// The callback copies the list and returns false, so edit writes nothing back. On failure the
// caller's list stays untouched.
bool SubscriptionFile::read(QList<Subscription>& subscriptions, QString& notice, QString& error) {
    return edit(
        [&subscriptions](QList<Subscription>& read) {
            subscriptions = read;
            return false;
        },
        notice, error);
}

// True means that nothing failed, not that something changed: a callback that declines also gives
// true. Callers that need the difference, such as remove, record it in their own callback.
bool SubscriptionFile::edit(const Change& change, QString& notice, QString& error) {
    // Held until edit returns, so no other program using this lock can write between the read and
    // the write and lose its change.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(LOCK_WAIT_MS)) {
        error = QStringLiteral("订阅文件正被另一个程序使用：%1").arg(path_);
        return false;
    }
    QList<Subscription> subscriptions;
    bool newer = false;
    if (!readLocked(subscriptions, newer, notice, error))
        return false;
    if (!change(subscriptions))
        return true;
    // Checked only once the callback wants a change, so a newer file can still be read. The
    // callback has already run by then, and what it recorded doesn't mean the change was saved.
    if (newer) {
        error = QStringLiteral("订阅文件%1由更新版本的程序写成，这个版本不修改它。").arg(path_);
        return false;
    }
    return Write(path_, subscriptions, error);
}

bool SubscriptionFile::readLocked(QList<Subscription>& subscriptions, bool& newer, QString& notice,
                                  QString& error) {
    QFile file(path_);
    // No file yet counts as an empty list, not as an error; the first change creates it.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("无法读取订阅文件%1：%2").arg(path_, file.errorString());
        return false;
    }
    QJsonParseError parsed{};
    // An oversized file isn't loaded at all: the empty document counts as damaged below, and the
    // file is moved to the backup.
    const QJsonDocument document = file.size() > MAX_FILE_BYTES
                                       ? QJsonDocument()
                                       : QJsonDocument::fromJson(file.readAll(), &parsed);
    file.close();
    const QJsonObject root = document.object();
    const int version = root.value(u"version").toInt(0);
    newer = version > FILE_VERSION;
    int unread = 0;
    for (const QJsonValue& entry : root.value(u"subscriptions").toArray()) {
        Subscription subscription;
        if (FromJson(entry.toObject(), subscription))
            subscriptions.append(subscription);
        else
            ++unread;
    }
    // Comes before the damage check: entries of a kind unknown here are expected in a newer file
    // and must not cause it to be moved away.
    if (newer)
        return true;
    // One unreadable entry is enough. Of five entries with one unknown kind, four are written to
    // the new file and the fifth remains only in the backup.
    const bool damaged = !document.isObject() || version < 1 ||
                         !root.value(u"subscriptions").isArray() || unread > 0;
    if (!damaged)
        return true;
    // Kept for the user, who may mend it: a later change writes the file afresh.
    const QString backup = path_ + QStringLiteral(".bak");
    // QFile::rename doesn't overwrite an existing file, so an earlier backup has to go first; only
    // the latest one is kept.
    QFile::remove(backup);
    if (!QFile::rename(path_, backup)) {
        error = QStringLiteral("订阅文件%1已损坏，也无法另存为%2。").arg(path_, backup);
        return false;
    }
    notice = QStringLiteral("订阅文件已损坏，已另存为%1；可读的%2个订阅保留，其余重新开始。")
                 .arg(backup)
                 .arg(subscriptions.size());
    return Write(path_, subscriptions, error);
}

// Returns the 1-based position of the entry, or 0 on failure. known is only ever set to true here,
// so the caller must clear it beforehand.
int SubscriptionFile::add(const Subscription& subscription, bool& known, QString& notice,
                          QString& error) {
    int number = 0;
    const bool changed = edit(
        [&](QList<Subscription>& subscriptions) {
            // With three entries and no match the loop ends at 4, the position the appended entry
            // gets. On a match it stops at the existing position and returns false, so nothing is
            // written.
            for (number = 1; number <= subscriptions.size(); ++number) {
                if (SameSource(subscriptions[number - 1], subscription))
                    return !(known = true);
            }
            subscriptions.append(subscription);
            return true;
        },
        notice, error);
    return changed ? number : 0;
}

// Also false when no entry matched; error is not set in that case.
bool SubscriptionFile::remove(const Subscription& subscription, QString& notice, QString& error) {
    bool removed = false;
    return edit(
               [&](QList<Subscription>& subscriptions) {
                   removed = subscriptions.removeIf([&](const Subscription& entry) {
                       return SameSource(entry, subscription);
                   }) > 0;
                   return removed;
               },
               notice, error) &&
           removed;
}

// Replaces the whole entry, the stored JSON included. If it was removed in the meantime, nothing
// is written or added back, and the result is still true.
bool SubscriptionFile::store(const Subscription& updated, QString& notice, QString& error) {
    return edit(
        [&updated](QList<Subscription>& now) {
            for (Subscription& entry : now) {
                if (SameSource(entry, updated)) {
                    entry = updated;
                    return true;
                }
            }
            return false;
        },
        notice, error);
}

// Address and kind together identify a subscription, so a blog and its likes can both be followed.
bool SameSource(const Subscription& one, const Subscription& other) {
    return one.kind == other.kind && one.address == other.address;
}

int FindSubscription(const QList<Subscription>& subscriptions, const QString& numberOrName) {
    bool isNumber = false;
    const int number = numberOrName.toInt(&isNumber);
    // Text that parses as a number counts only as a 1-based position, never as a name: "3" gives
    // index 2, while "0" or a number past the end gives -1.
    if (isNumber)
        return number >= 1 && number <= subscriptions.size() ? number - 1 : -1;
    for (int i = 0; i < subscriptions.size(); ++i) {
        if (subscriptions[i].name == numberOrName || subscriptions[i].address == numberOrName)
            return i;
    }
    return -1;
}
