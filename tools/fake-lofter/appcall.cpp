/*
 * Reads the form bodies of the phone app's calls and writes the JSON envelopes of their replies. A
 * body is split and decoded once into a map; Offset and Limit then read their numbers from it
 * through Count, and PageOf turns these into a range that stays within the list.
 */
#include "appcall.h"

#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>

namespace fakelofter {

namespace {

// The plus signs go first: "a%2Bb+c" becomes "a+b c", while the other order would turn the decoded
// plus into a space too.
std::string Decoded(std::string text) {
    std::replace(text.begin(), text.end(), '+', ' ');
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

std::string Compact(const QJsonObject& root) {
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject Meta(int status, const char* message) {
    return {{"status", status}, {"msg", message}};
}

} // namespace

Form::Form(const std::string& body) {
    // For "a=1&b" the first round takes "a=1" and moves to 4, the second takes "b" with an empty
    // value and moves to 6, past the size of 5, which ends the loop.
    for (std::size_t at = 0; at <= body.size();) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos)
            end = body.size();
        const std::string item = body.substr(at, end - at);
        const std::size_t equals = std::min(item.find('='), item.size());
        // Empty items, as in "a=1&&b=2", are skipped. Since emplace leaves an existing key alone,
        // the first value of a repeated key stays.
        if (!item.empty())
            values_.emplace(Decoded(item.substr(0, equals)),
                            equals < item.size() ? Decoded(item.substr(equals + 1)) : "");
        at = end + 1;
    }
}

std::string Form::value(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

std::optional<std::uint64_t> Count(const std::string& text) {
    std::uint64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // A number too large for 64 bits sets error, and "12a" stops before its last character; both
    // are refused. A sign is refused as well, as from_chars takes none for an unsigned type.
    if (text.empty() || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

std::optional<std::size_t> Offset(const Form& form) {
    if (!form.has("offset"))
        return 0;
    return Count(form.value("offset"));
}

// With most 100, a limit of 500 gives 100. The fallback is returned as it is, not held to most.
std::size_t Limit(const Form& form, std::size_t most, std::size_t fallback) {
    const auto limit = Count(form.value("limit"));
    return limit && *limit > 0 ? std::min<std::size_t>(*limit, most) : fallback;
}

std::string BlogNameOfDomain(const std::string& domain) {
    const std::string suffix = ".lofter.com";
    // The domain must be longer than the suffix, so ".lofter.com" alone gives no name.
    if (domain.size() <= suffix.size() || !domain.ends_with(suffix))
        return {};
    return domain.substr(0, domain.size() - suffix.size());
}

Page PageOf(std::size_t size, std::size_t offset, std::size_t limit) {
    Page page;
    page.first = std::min(offset, size);
    // Limiting by what is left, rather than adding limit to first, cannot overflow however large
    // limit is. With size 25 and limit 10, offset 10 gives [10, 20) and next 20; offset 20 gives
    // [20, 25) and next -1.
    page.end = page.first + std::min(limit, size - page.first);
    page.next = page.end < size ? static_cast<qint64>(page.end) : -1;
    return page;
}

std::string MetaEnvelope(int status, const char* message, const QJsonObject& response) {
    return Compact({{"meta", Meta(status, message)}, {"response", response}});
}

std::string MetaOnly(int status, const char* message) {
    return Compact({{"meta", Meta(status, message)}});
}

std::string CodeEnvelope(int code, const char* message, const QJsonObject& data) {
    return Compact({{"code", code}, {"msg", message}, {"data", data}});
}

} // namespace fakelofter
