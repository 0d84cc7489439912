/*
 * Reads the key=value body of a remote call into a RemoteCall and writes the script text of
 * replies. ParseRemoteCall keeps the ids that RemoteCallback puts back into the answer,
 * NumberParam decodes a parameter kept as raw text, and ScriptString quotes text for use as a
 * callback's value.
 */
#include "remotecall.h"

#include <QString>

#include <charconv>
#include <cstdio>
#include <map>
#include <sstream>

namespace fakelofter {

const char* const remoteReplyHead = "//#DWR-INSERT\r\n//#DWR-REPLY\r\n";

std::optional<RemoteCall> ParseRemoteCall(const std::string& body) {
    std::map<std::string, std::string> lines;
    std::istringstream text(body);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto equals = line.find('=');
        if (equals != std::string::npos)
            lines[line.substr(0, equals)] = line.substr(equals + 1);
    }
    RemoteCall call;
    // A missing key reads as an empty text here, so absent names stay empty and absent ids keep
    // their defaults.
    call.scriptName = lines["c0-scriptName"];
    call.methodName = lines["c0-methodName"];
    if (!lines["c0-id"].empty())
        call.callId = lines["c0-id"];
    if (!lines["batchId"].empty())
        call.batchId = lines["batchId"];
    const std::string prefix = "c0-param";
    // The map sorts keys as text, c0-param10 before c0-param2, so this pass only settles the count
    // and the next one fills by number. With c0-param0 and c0-param2 the count is 2, c0-param1 is
    // not found and the call is refused.
    for (const auto& [key, value] : lines) {
        if (key.rfind(prefix, 0) == 0)
            call.params.push_back(key);
    }
    for (std::size_t i = 0; i < call.params.size(); ++i) {
        const auto found = lines.find(prefix + std::to_string(i));
        if (found == lines.end())
            return std::nullopt;
        call.params[i] = found->second;
    }
    return call;
}

std::optional<std::int64_t> NumberParam(const std::string& param) {
    const std::string prefix = "number:";
    if (param.rfind(prefix, 0) != 0)
        return std::nullopt;
    std::int64_t value = 0;
    const char* first = param.data() + prefix.size();
    const char* last = param.data() + param.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The number must reach the end of the text: "number:5" gives 5, while "number:5x" stops early
    // and is refused.
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

std::string RemoteCallback(const RemoteCall& call, const std::string& value) {
    return "dwr.engine._remoteHandleCallback('" + call.batchId + "','" + call.callId + "'," +
           value + ");\r\n";
}

std::string RemoteCallFailure() {
    return std::string(remoteReplyHead) +
           "dwr.engine._remoteHandleException('1','0',{javaClassName:\"java.lang.Throwable\","
           "message:\"Error\"});\r\n";
}

std::string ScriptString(const std::string& utf8) {
    std::string out = "\"";
    // Escapes work on UTF-16 units, so a character above U+FFFF becomes two of them.
    for (char16_t unit : QString::fromStdString(utf8).toStdU16String()) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\n') {
            out += "\\n";
        } else if (unit < 0x20 || unit > 0x7e) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(unit));
            out += escape;
        } else {
            out += static_cast<char>(unit);
        }
    }
    return out + "\"";
}

} // namespace fakelofter
