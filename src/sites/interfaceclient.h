#pragma once

#include "sites/servicepage.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <chrono>

// The phone app's interface: form-encoded POST calls below its base address, answered in one of
// two envelopes, {"meta":{"status":200},"response":{…}} for the older calls and
// {"code":0,"data":{…}} for the newer ones. Public content needs no signed-in visitor.

struct InterfaceReply {
    enum Kind {
        Unread,    // no reply to read: the call failed, as failure says
        NotAnswer, // not JSON, or JSON in neither envelope
        Failed,    // the envelope says the call failed, with status and message
        Answered,
    };
    Kind kind = Unread;
    PageFailure failure = PageFailure::None;
    int status = 0;   // the envelope's status or code
    QString message;  // the envelope's own words for a failure
    QJsonObject body; // "response" or "data"
};

// Reads either envelope.
InterfaceReply ReadInterfaceReply(const QByteArray& reply);

// Whether an envelope says the service is too busy to answer now.
bool InterfaceSaysBusy(const QByteArray& reply);

// Calls the interface one call at a time per thread, at least interval apart however many jobs
// call it, and waits out and asks again while the service is busy, as post pages do.
class InterfaceClient {
  public:
    InterfaceClient(const QString& base, std::chrono::milliseconds interval, ServiceFetch fetch);

    // The reply's bytes; path starts with "/".
    ServicePage fetch(const QString& path, const QByteArray& form) const;
    InterfaceReply call(const QString& path, const QByteArray& form) const;

  private:
    QString base_;
    std::chrono::milliseconds interval_;
    ServiceFetch fetch_;
};
