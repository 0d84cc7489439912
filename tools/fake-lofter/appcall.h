#pragma once

#include "site.h"

#include <QJsonObject>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace fakelofter {

// What the phone app's calls share: the form they send as their body, their paging, and the two
// envelopes their replies come in.

// A call's body, a form (application/x-www-form-urlencoded): "+" stands for a space and percent
// escapes for UTF-8 bytes, in keys and values alike.
class Form {
  public:
    explicit Form(const std::string& body);

    bool has(const std::string& key) const { return values_.contains(key); }
    // The key's first value, decoded; empty when the form has none.
    std::string value(const std::string& key) const;

  private:
    std::map<std::string, std::string> values_;
};

// What one of the calls is answered from: the server's address, the site, the call's form body,
// and whether the caller signed in with the site's interfaceToken.
struct AppRequest {
    const std::string& base;
    const Site& site;
    const std::string& body;
    bool signedIn = false;
};

// The blog's name in a blogdomain "NAME.lofter.com"; empty for another domain.
std::string BlogNameOfDomain(const std::string& domain);

// A whole number from 0 written in decimal digits only; nullopt for anything else.
std::optional<std::uint64_t> Count(const std::string& text);

// The form's "offset": 0 when it is missing, nullopt when it is not a count.
std::optional<std::size_t> Offset(const Form& form);

// The form's "limit", at most most; a missing or bad one (not a count, 0) is fallback, as the
// service takes it.
std::size_t Limit(const Form& form, std::size_t most, std::size_t fallback);

// The items [first, end) of a page that starts at an offset into a list; next is the offset of
// the page after it, -1 once this one reaches the list's end (also for an offset past it).
struct Page {
    std::size_t first = 0;
    std::size_t end = 0;
    qint64 next = -1;
};
Page PageOf(std::size_t size, std::size_t offset, std::size_t limit);

// A reply's envelope, from the status, its message and what it holds.
using Envelope = std::string (*)(int status, const char* message, const QJsonObject& content);

// The older calls' ("*.api"): {"meta":{"status":S,"msg":M},"response":{...}}, 200 when all is
// well; MetaOnly leaves the response out, as some refusals do.
std::string MetaEnvelope(int status, const char* message, const QJsonObject& response);
std::string MetaOnly(int status, const char* message);

// The newer calls' ("newapi/*.json"): {"code":C,"msg":M,"data":{...}}, 0 when all is well.
std::string CodeEnvelope(int code, const char* message, const QJsonObject& data);

} // namespace fakelofter
