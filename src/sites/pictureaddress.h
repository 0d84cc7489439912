#pragma once

#include <QString>

// Every picture address a source gives passes here before it is offered to the download.
//
// The service retired its old picture store: "http(s)://nos.netease.com/imglfN/PATH" answers 403,
// and the same file is served at "https://imglfN.lf127.net/PATH". Stand-ins that replay the
// service's replies serve its hosts below their own address ("http://127.0.0.1:PORT/HOST/PATH"),
// so there the same prefix is moved in place. With original set, the query, by which the store
// sends a resized and marked copy, is cut. An address after CR LF (a second one to try) is
// treated the same. Anything else is left as it is.
QString NormalPictureAddress(const QString& address, bool original);
