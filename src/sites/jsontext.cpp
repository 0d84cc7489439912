#include "sites/jsontext.h"

#include <QJsonDocument>

QJsonArray ArrayInText(const QJsonValue& value) {
    if (value.isArray())
        return value.toArray();
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}
