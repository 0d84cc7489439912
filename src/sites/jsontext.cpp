/*
 * Reads loosely typed JSON values, giving an empty array or the fallback where the value does not
 * fit.
 */
#include "sites/jsontext.h"

#include <QJsonDocument>

#include <cmath>

QJsonArray ArrayInText(const QJsonValue& value) {
    if (value.isArray())
        return value.toArray();
    const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
    return document.isArray() ? document.array() : QJsonArray();
}

qint64 WholeNumber(const QJsonValue& value, qint64 fallback) {
    const double number = value.toDouble(std::nan(""));
    // 2^63 is the first double beyond the range; NaN fails both tests.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast, which is undefined outside it; -2^63 itself still fits.
    return number >= -limit && number < limit ? qint64(number) : fallback;
}
