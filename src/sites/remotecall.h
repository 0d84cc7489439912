#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

// The service's remote-call replies ("dwr" calls) read as data, never run as script: object and
// array declarations ("var s0={};", "var s1=[];"), assignments to their fields and elements,
// references between them, literals (strings with their escapes, numbers, true, false, null,
// "new Date(N)", inline arrays and objects) and the callback that hands over the result.

// Replies larger than this are not read.
constexpr qsizetype REMOTE_CALL_REPLY_LIMIT = qsizetype(16) << 20;

struct RemoteCallReply {
    // The callback's value with every reference resolved; undefined when no callback came.
    QJsonValue result{QJsonValue::Undefined};
    // Every declared object and array, resolved, in the order they were declared: what a reply
    // cut short still holds.
    QList<QJsonValue> declared;
    // The service's error callback came instead of a result.
    bool failed = false;
    // Empty when the reply was read whole; otherwise what cut it short: text the reader could
    // not follow, a reference to an object that never comes, a reference cycle, an element far
    // beyond its array's end, a reply too large.
    QString problem;
};

RemoteCallReply ReadRemoteCall(const QString& reply);
