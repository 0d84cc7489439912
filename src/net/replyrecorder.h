#pragma once

#include <QByteArray>
#include <QString>

struct ST_URLREQUEST;
class CUrlResponse;

// What the service sent, kept for a bug report: every attempt of every request becomes a file of
// its own in the folder, numbered in the order the attempts ended. Cookie values, the sign-in
// headers' values and any Authorization are hidden before anything is written; a picture's body
// is left out, its headers kept.

// Starts keeping replies in folder, which must exist, after the files it already holds; an empty
// folder stops it.
void KeepRepliesIn(const QString& folder);
// Where the replies go; empty when none are kept.
QString RepliesFolder();

// The engine's call after each attempt; nothing when no replies are kept.
void KeepReply(const ST_URLREQUEST& request, const CUrlResponse& response);

// One attempt as its file holds it.
QByteArray ReplyRecord(const ST_URLREQUEST& request, const CUrlResponse& response);
