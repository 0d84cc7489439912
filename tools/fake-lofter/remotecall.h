#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fakelofter {

// What the web's remote calls ("dwr/call/plaincall/BEAN.METHOD.dwr") share: the body they send
// and the script their replies are.

// One call of the body: lines of key=value (CR LF or LF), c0-scriptName, c0-methodName, c0-id,
// the parameters c0-param0, c0-param1, ... and batchId.
struct RemoteCall {
    std::string scriptName;
    std::string methodName;
    std::vector<std::string> params; // as written, e.g. "number:5"
    std::string callId = "0";
    std::string batchId = "1";
};

// Reads the body; nullopt when the parameters' numbering has a gap.
std::optional<RemoteCall> ParseRemoteCall(const std::string& body);

// The value of a parameter "number:N"; nullopt for another kind or a bad number.
std::optional<std::int64_t> NumberParam(const std::string& param);

// The lines every reply begins with.
extern const char* const remoteReplyHead;

// The reply's last line: the callback with the call's ids and the value it returns.
std::string RemoteCallback(const RemoteCall& call, const std::string& value);

// The reply to a call that cannot be read.
std::string RemoteCallFailure();

// A script string literal as the service writes it: '"', '\' and line ends escaped, every
// character outside ASCII as "\u" and four hexadecimal digits.
std::string ScriptString(const std::string& utf8);

} // namespace fakelofter
