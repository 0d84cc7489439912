#pragma once

// What the tests of fake-lofter share: generated blogs, archive-call bodies, the pages'
// text as the program reads it, and the app interface's JSON.

#include "fakelofter.h"

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The body of an archive call: today's dialect of five parameters, or with params 3 the old one.
std::string ArchiveBody(const std::string& id, std::int64_t before, int count, int params = 5);

// A blog of posts made by GeneratePosts, each with pictures of 1 to 5 KB, newest first.
fakelofter::Blog GeneratedBlog(const std::string& name, const std::string& id, int posts,
                               int pictures);

// The server's address as httplib's client takes it: "http://127.0.0.1:PORT".
std::string HostOf(const fakelofter::FakeLofter& server);

// A body with its HTML entities decoded, as the program's body decoding does.
QString Decoded(const std::string& body);

// The posts' permalinks in an archive reply, in reply order.
std::vector<std::string> ListedPermalinks(const std::string& reply);

// A reply's JSON; nullopt when it is not a JSON object.
std::optional<QJsonObject> Json(const std::string& body);

// A JSON text that a field holds, read as JSON; a failure of the test when it is not a text.
QJsonDocument Nested(const QJsonValue& text);

// How a failed comparison prints JSON: as compact JSON.
void PrintTo(const QJsonObject& object, std::ostream* out);
void PrintTo(const QJsonValue& value, std::ostream* out);
