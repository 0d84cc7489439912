/*
 * Turns JSON values into script variables in two steps: reference() names a value and queues
 * objects and arrays in variables_, and take() writes those not yet declared. declared_ counts the
 * variables already written, so a later take() goes on where the last one stopped and the
 * numbering runs on across calls.
 */
#include "scriptobjects.h"

#include "remotecall.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fakelofter {

namespace {

std::string Number(double value) {
    char text[32];
    // The bound keeps the cast within long long; 17 significant digits let any other value read
    // back as the same double.
    if (std::trunc(value) == value && std::fabs(value) < 9e15)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

} // namespace

std::string ScriptObjects::reference(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
        return Number(value.toDouble());
    case QJsonValue::String:
        return ScriptString(value.toString().toStdString());
    case QJsonValue::Object:
    case QJsonValue::Array:
        break;
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return "null";
    }
    // Only objects are looked up; an array gets a new variable each time, even when equal to an
    // earlier one.
    auto found = variables_.end();
    if (value.isObject())
        found = std::find(variables_.begin(), variables_.end(), value);
    if (found == variables_.end())
        found = variables_.insert(variables_.end(), value);
    return "s" + std::to_string(found - variables_.begin());
}

std::string ScriptObjects::take() {
    std::string script;
    // Naming what a variable holds may add variables, declared in turn.
    for (; declared_ < variables_.size(); ++declared_) {
        // A copy, since reference() below may grow variables_ and move its elements.
        const QJsonValue value = variables_[declared_];
        const std::string name = "s" + std::to_string(declared_);
        if (value.isObject()) {
            script += "var " + name + "={};";
            const QJsonObject object = value.toObject();
            for (auto field = object.begin(); field != object.end(); ++field)
                script += name + "." + field.key().toStdString() + "=" + reference(*field) + ";";
        } else {
            script += "var " + name + "=[];";
            const QJsonArray array = value.toArray();
            for (qsizetype i = 0; i < array.size(); ++i)
                script += name + "[" + std::to_string(i) + "]=" + reference(array[i]) + ";";
        }
        script += "\r\n";
    }
    return script;
}

} // namespace fakelofter
