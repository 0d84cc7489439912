#pragma once

#include "subscriptions/subscription.h"

#include <QList>
#include <QString>

#include <functional>

// The subscriptions of a work folder, kept in its "subscriptions.json". Every change reads the
// file, changes the list and writes it whole under the file's lock, so that two programs never
// write it at once and neither loses what the other wrote.
class SubscriptionFile {
  public:
    explicit SubscriptionFile(const QString& workFolder);

    QString path() const { return path_; }

    // The subscriptions as the file holds them; an empty list when there is none yet. A damaged
    // file is kept as "subscriptions.json.bak" and the list starts afresh: notice tells so.
    // False with the reason in error when the file cannot be read or locked.
    bool read(QList<Subscription>& subscriptions, QString& notice, QString& error);

    // Reads the list, lets change alter it, and writes it when change returns true. False with
    // the reason in error when the file cannot be read, locked or written, or when it was
    // written by a newer program, whose entries this one might lose.
    using Change = std::function<bool(QList<Subscription>&)>;
    bool edit(const Change& change, QString& notice, QString& error);

    // Adds the subscription at the end unless the list follows its source already (known). Its
    // number in the list, from 1; 0 when the list could not be changed.
    int add(const Subscription& subscription, bool& known, QString& notice, QString& error);

    // Removes the entry of the subscription's source; false (error empty) when there is none.
    bool remove(const Subscription& subscription, QString& notice, QString& error);

    // Writes the updated subscription in place of its entry, the one of the same source; an
    // entry removed meanwhile stays removed.
    bool store(const Subscription& updated, QString& notice, QString& error);

  private:
    bool readLocked(QList<Subscription>& subscriptions, bool& newer, QString& notice,
                    QString& error);

    const QString path_;
};

// Whether the two follow the same source.
bool SameSource(const Subscription& one, const Subscription& other);

// The subscription a user names: its number in the list (from 1) or its name; -1 when none is.
int FindSubscription(const QList<Subscription>& subscriptions, const QString& numberOrName);
