/*
 * Reads a script-like reply in two phases. The parser first goes through the text once, statement
 * by statement, and stores each object or array as a node under its name, with references kept as
 * names. Once the text ends or a problem stops the reading, the nodes are turned into JSON values,
 * so what was read before a problem is still handed over. The first problem found is the one
 * reported.
 */
#include "sites/remotecall.h"

#include "model/textutils.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Inline literals nested deeper, and chains of references longer, are not followed: the stack
// must survive any reply.
constexpr int MOST_NESTING = 200;
constexpr int MOST_REFERENCE_DEPTH = 1000;

// A value as the script states it: a literal, or a reference to an object or array by name
// (inline literals become anonymous objects of their own).
struct Value {
    // Counts only while reference is empty; resolve() tells the two kinds apart by that.
    QJsonValue literal;
    QString reference;
};

// One object or array under construction. It becomes a JSON array when isArray is set or it has an
// element, so "s1[0]=5;" on an undeclared name gives [5]; otherwise its fields make an object.
struct Node {
    bool isArray = false;
    QList<std::pair<QString, Value>> fields; // in assignment order
    QList<Value> elements;
};

// Tells assignment() that a field is being set a second time, which starts a new record.
bool HasField(const Node& node, const QString& field) {
    return std::any_of(node.fields.cbegin(), node.fields.cend(),
                       [&field](const auto& assigned) { return assigned.first == field; });
}

bool IsNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'$';
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || c.isDigit();
}

// The character a one-letter escape stands for; the letter itself for those that stand for
// themselves (\" \' \\ \/ and any other).
QChar Escaped(QChar letter) {
    // The two strings are paired by position: "t" is at 1 in the first, and the tab is at 1 in the
    // second. They must keep the same length and order.
    constexpr QStringView letters = u"ntrbfv";
    constexpr QStringView meanings = u"\n\t\r\b\f\v";
    const qsizetype at = letters.indexOf(letter);
    return at < 0 ? letter : meanings[at];
}

// Reads one reply, once: at_ only moves forward and the tables are not reset. It holds a view of
// the text, so the caller's string must outlive it.
class Parser {
  public:
    explicit Parser(QStringView text)
        : text_(text) {}

    RemoteCallReply read() {
        RemoteCallReply reply;
        while (problem_.isEmpty() && skipSpace())
            statement(reply);
        // Runs after a problem too, so that the objects read so far reach the caller.
        resolveAll(reply);
        // Taken last, because resolving can itself find a missing reference or a cycle.
        reply.problem = problem_;
        return reply;
    }

  private:
    // --- the script -------------------------------------------------------------------------

    void statement(RemoteCallReply& reply) {
        if (take(u';'))
            return;
        const QString first = name();
        if (first.isEmpty()) {
            // Moves on by at least one character, so the loop in read() cannot stand still on text
            // it does not know.
            skipStatement();
            return;
        }
        if (first == QLatin1String("var")) {
            declaration();
        } else if (first == QLatin1String("dwr")) {
            // Tested before the assignment case, since these calls also begin with a name and a
            // dot.
            callback(reply);
        } else if (peek(u'.') || peek(u'[')) {
            // A name assigned to before any declaration is taken as declared.
            if (!nodes_.contains(first))
                declare(first, {});
            // The "." or "[" was only peeked at; assignment() takes it and chooses between field
            // and element by it.
            assignment(first);
        } else {
            skipStatement();
        }
    }

    void declaration() {
        const QString target = name();
        if (target.isEmpty() || !take(u'=')) {
            fail(QStringLiteral("a declaration the reader cannot follow"));
            return;
        }
        const std::optional<Value> value = this->value(0);
        if (!value)
            return;
        // "var s0={};" and "var s1=[];" declare; the literal's contents, if any, come along.
        Node node;
        // An inline literal already sits in the tables under its "#" name. Its node is moved to
        // the declared name, and the "#" entry goes from all three tables so that no stale name
        // remains. For "var s0={a:[1]};" the array is "#0" and the object "#1"; "#1" is removed,
        // s0 takes its place and still refers to "#0".
        if (value->reference.startsWith(u'#')) {
            node = nodes_.take(value->reference);
            position_.remove(value->reference);
            order_.removeLast(); // the literal was the last one declared
        } else if (!value->reference.isEmpty()) {
            node = nodes_.value(value->reference);
        }
        declare(target, std::move(node));
        take(u';');
    }

    void assignment(const QString& target) {
        if (take(u'.')) {
            const QString field = name();
            if (field.isEmpty() || !take(u'=')) {
                fail(QStringLiteral("an assignment the reader cannot follow"));
                return;
            }
            const std::optional<Value> value = this->value(0);
            if (!value)
                return;
            // Looked up after the value: an inline literal adds nodes, which moves them.
            if (const auto node = nodes_.constFind(target);
                node != nodes_.cend() && HasField(*node, field))
                declare(target, {});
            // After a repeated field this is the new, empty node. With "s0.id=1;s0.id=2;" the
            // first record is kept as "@0", and declared ends up with {id:1} and {id:2}.
            nodes_[target].fields.append({field, *value});
        } else {
            take(u'[');
            const std::optional<qint64> index = integer();
            // integer() takes digits only, so a negative index, a name or an index too large for
            // 64 bits ends here.
            if (!index || !take(u']') || !take(u'=')) {
                fail(QStringLiteral("an assignment the reader cannot follow"));
                return;
            }
            const std::optional<Value> value = this->value(0);
            if (!value)
                return;
            // Elements come in order; one far beyond the end would have to be made of holes.
            Node& array = nodes_[target];
            // With two elements present, index 2 appends, index 1 replaces and index 3 ends the
            // reading. A huge index therefore never makes the array grow.
            if (*index > array.elements.size()) {
                fail(QStringLiteral("an element far beyond its array's end"));
                return;
            }
            if (*index == array.elements.size())
                array.elements.append(*value);
            else
                array.elements[*index] = *value;
        }
        take(u';');
    }

    // "dwr.engine._remoteHandleCallback('1','0',RESULT);", or the service's exception.
    void callback(RemoteCallReply& reply) {
        // Collects the dotted name being called, so that the tests below see it whole.
        QString path = QStringLiteral("dwr");
        while (take(u'.'))
            path += u'.' + name();
        if (!take(u'(')) {
            skipStatement();
            return;
        }
        if (path.contains(QLatin1String("Exception"))) {
            // Only marks the reply; the reading goes on with the next statement, and objects
            // declared before or after are still collected.
            reply.failed = true;
            skipStatement();
            return;
        }
        // Compared by its ending without the "h", so both "handleCallback" and
        // "_remoteHandleCallback" match. Other calls are skipped.
        if (!path.endsWith(QLatin1String("andleCallback"))) {
            skipStatement();
            return;
        }
        // The first two arguments are parsed only to get past them; after the loop the variable
        // holds the third, the result.
        std::optional<Value> argument;
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !take(u',')) {
                fail(QStringLiteral("a callback the reader cannot follow"));
                return;
            }
            argument = value(0);
            if (!argument)
                return;
        }
        if (!take(u')')) {
            fail(QStringLiteral("a callback the reader cannot follow"));
            return;
        }
        // Kept unresolved until the whole text is read, since later statements may still fill the
        // object it names. A later callback replaces it.
        result_ = *argument;
        take(u';');
    }

    // Reads one value and leaves at_ just behind it. An empty return always comes with a problem
    // set, so callers can simply return. Inline literals call back here with nesting one higher:
    // 200 is still read, and 201 is the first to be refused.
    std::optional<Value> value(int nesting) {
        if (nesting > MOST_NESTING) {
            fail(QStringLiteral("literals nested too deep"));
            return std::nullopt;
        }
        skipSpace();
        if (at_ >= text_.size()) {
            fail(QStringLiteral("a reply cut short"));
            return std::nullopt;
        }
        const QChar c = text_[at_];
        if (c == u'"' || c == u'\'') {
            std::optional<QString> text = string();
            if (!text)
                return std::nullopt;
            return Value{*text, {}};
        }
        if (c == u'-' || c.isDigit())
            return number();
        if (c == u'[' || c == u'{')
            return literal(nesting);
        const QString word = name();
        if (word == QLatin1String("true") || word == QLatin1String("false"))
            return Value{word == QLatin1String("true"), {}};
        // Undefined is stored as null so that its field stays in the result: QJsonObject::insert()
        // removes a key whose value is undefined.
        if (word == QLatin1String("null") || word == QLatin1String("undefined"))
            return Value{QJsonValue::Null, {}};
        if (word == QLatin1String("new"))
            return constructed();
        if (word.isEmpty()) {
            fail(QStringLiteral("a value the reader cannot follow"));
            return std::nullopt;
        }
        // The name is not looked up here, because an object may be used before its declaration;
        // resolve() reports one that is still missing at the end.
        return Value{{}, word};
    }

    // "new Date(1700000000000)" is the moment in milliseconds; "new Object()" and "new Array()"
    // are empty.
    std::optional<Value> constructed() {
        const QString type = name();
        if (!take(u'(')) {
            fail(QStringLiteral("a value the reader cannot follow"));
            return std::nullopt;
        }
        std::optional<Value> made;
        if (type == QLatin1String("Date")) {
            // The moment stays a plain number, as JSON has no date type. Millisecond values of
            // this size are far below 2^53, so a double holds them exactly.
            made = number();
        } else if (type == QLatin1String("Object") || type == QLatin1String("Array")) {
            const QString anonymous = QStringLiteral("#%1").arg(anonymous_++);
            declare(anonymous, Node{type == QLatin1String("Array"), {}, {}});
            made = Value{{}, anonymous};
        }
        // Reached with nothing made for an unknown type or a bad number. In the latter case
        // number() has already set its own problem, which fail() keeps.
        if (!made || !take(u')')) {
            fail(QStringLiteral("a value the reader cannot follow"));
            return std::nullopt;
        }
        return made;
    }

    // An inline array or object, kept as an anonymous node.
    std::optional<Value> literal(int nesting) {
        const bool isArray = text_[at_] == u'[';
        const QChar close = isArray ? u']' : u'}';
        ++at_;
        Node node;
        node.isArray = isArray;
        // The close is tried first, so an empty literal ends at once. Every item after the first
        // needs a comma before it, and at the end of the text one of the reads below fails and
        // ends the loop.
        while (!take(close)) {
            if (!node.elements.isEmpty() || !node.fields.isEmpty()) {
                if (!take(u',')) {
                    fail(QStringLiteral("a literal the reader cannot follow"));
                    return std::nullopt;
                }
            }
            QString key;
            if (!isArray) {
                skipSpace();
                if (at_ < text_.size() && (text_[at_] == u'"' || text_[at_] == u'\'')) {
                    std::optional<QString> quoted = string();
                    if (!quoted)
                        return std::nullopt;
                    key = *quoted;
                } else {
                    key = name();
                }
                // Keys may be quoted or bare; an empty one is refused either way.
                if (key.isEmpty() || !take(u':')) {
                    fail(QStringLiteral("a literal the reader cannot follow"));
                    return std::nullopt;
                }
            }
            std::optional<Value> item = value(nesting + 1);
            if (!item)
                return std::nullopt;
            if (isArray)
                node.elements.append(*item);
            else
                node.fields.append({key, *item});
        }
        // Named only after its items are read, so inner literals come first and the outermost is
        // the last in order_. declaration() relies on that when it removes the last entry.
        const QString anonymous = QStringLiteral("#%1").arg(anonymous_++);
        declare(anonymous, std::move(node));
        return Value{{}, anonymous};
    }

    // A name declared again, or given a field it has, while it holds an object with fields
    // starts a new object; the old one stays a record of its own, so that a reply that reuses
    // one name for each record gives every record.
    void declare(const QString& target, Node node) {
        if (const auto old = position_.constFind(target); old != position_.cend()) {
            const qsizetype at = *old;
            // A node without fields, arrays included, is replaced in its old slot, and no record
            // is split off.
            if (nodes_.value(target).fields.isEmpty()) {
                nodes_.insert(target, std::move(node));
                return;
            }
            // The old node moves to an "@" name but keeps its slot, so declared still lists
            // records in the order they began. With s0 at slot 0, "@0" takes slot 0 and the new s0
            // is appended behind the others.
            const QString record = QStringLiteral("@%1").arg(records_++);
            order_[at] = record;
            position_.insert(record, at);
            nodes_.insert(record, nodes_.take(target));
        }
        position_.insert(target, order_.size());
        order_.append(target);
        nodes_.insert(target, std::move(node));
    }

    // --- tokens ------------------------------------------------------------------------------

    // Skips white space and comments; false at the end of the text.
    bool skipSpace() {
        while (at_ < text_.size()) {
            if (text_[at_].isSpace()) {
                ++at_;
            } else if (text_.sliced(at_).startsWith(u"//")) {
                while (at_ < text_.size() && text_[at_] != u'\n')
                    ++at_;
            } else if (text_.sliced(at_).startsWith(u"/*")) {
                const qsizetype end = text_.indexOf(u"*/", at_ + 2);
                at_ = end < 0 ? text_.size() : end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    // Skips white space and comments even when the answer is false, and is false at the end of the
    // text, so the character is only read within range.
    bool peek(QChar c) { return skipSpace() && text_[at_] == c; }

    // Moves past the character only on a match; callers use it both to test for optional marks and
    // to demand required ones.
    bool take(QChar c) {
        if (!peek(c))
            return false;
        ++at_;
        return true;
    }

    // Empty when no name starts here, with at_ left at the next visible character so the caller
    // can try something else.
    QString name() {
        if (!skipSpace() || !IsNameStart(text_[at_]))
            return {};
        const qsizetype start = at_;
        while (at_ < text_.size() && IsNameChar(text_[at_]))
            ++at_;
        return text_.sliced(start, at_ - start).toString();
    }

    // Sets no problem itself: no digits or an overflow gives an empty return, and the caller
    // reports it.
    std::optional<qint64> integer() {
        skipSpace();
        const qsizetype start = at_;
        while (at_ < text_.size() && text_[at_].isDigit())
            ++at_;
        bool ok = false;
        const qint64 number = text_.sliced(start, at_ - start).toLongLong(&ok);
        return ok ? std::optional(number) : std::nullopt;
    }

    std::optional<Value> number() {
        skipSpace();
        const qsizetype start = at_;
        while (at_ < text_.size() &&
               (text_[at_].isDigit() || QStringView(u"+-.eE").contains(text_[at_])))
            ++at_;
        bool ok = false;
        const double number = text_.sliced(start, at_ - start).toDouble(&ok);
        if (!ok) {
            fail(QStringLiteral("a number the reader cannot follow"));
            return std::nullopt;
        }
        return Value{number, {}};
    }

    // Must be called with at_ on the opening quote, which also decides the closing one: a ' inside
    // "..." is plain text. Returns with at_ behind the closing quote.
    std::optional<QString> string() {
        const QChar quote = text_[at_++];
        QString text;
        while (at_ < text_.size()) {
            // The plain run up to the next quote or escape goes over whole.
            qsizetype plain = at_;
            while (plain < text_.size() && text_[plain] != quote && text_[plain] != u'\\')
                ++plain;
            text += text_.sliced(at_, plain - at_);
            at_ = plain;
            if (at_ >= text_.size())
                break;
            const QChar c = text_[at_++];
            if (c == quote)
                return text;
            if (at_ >= text_.size())
                break;
            const QChar escaped = text_[at_++];
            switch (escaped.unicode()) {
            case u'u':
            case u'x': {
                const int digits = escaped == u'u' ? 4 : 2;
                if (at_ + digits > text_.size()) {
                    // This break leaves only the switch; moving to the end of the text is what
                    // ends the loop and leads to the failure below.
                    at_ = text_.size();
                    break;
                }
                int code = 0;
                for (int i = 0; i < digits && code >= 0; ++i) {
                    const int digit = HexDigit(text_[at_ + i]);
                    code = digit < 0 ? -1 : code * 16 + digit;
                }
                // An escape without its digits stays as written.
                if (code < 0) {
                    // at_ is not moved past the digits here, so what follows is read on as
                    // ordinary text.
                    text += u'\\';
                    text += escaped;
                    break;
                }
                // Appends one UTF-16 unit. A character beyond 16 bits comes as two escapes, whose
                // halves form a pair in the QString.
                text += QChar(char16_t(code));
                at_ += digits;
                break;
            }
            default:
                text += Escaped(escaped);
            }
        }
        fail(QStringLiteral("a string cut short"));
        return std::nullopt;
    }

    // Skips what the reader has no use for ("throw ...", "if (...)"), up to the next ";" outside
    // strings.
    void skipStatement() {
        while (at_ < text_.size()) {
            const QChar c = text_[at_];
            // Strings are read whole so that the ";" in "a;b" does not end the statement. One that
            // never closes sets a problem, which ends read() as well.
            if (c == u'"' || c == u'\'') {
                if (!string())
                    return;
                continue;
            }
            ++at_;
            if (c == u';')
                return;
        }
    }

    // Keeps the first problem, as later ones are often only its consequences.
    void fail(const QString& problem) {
        if (problem_.isEmpty())
            problem_ = problem;
    }

    // --- the result --------------------------------------------------------------------------

    void resolveAll(RemoteCallReply& reply) {
        // "#" names are left out because inline literals show up inside whatever holds them; "@"
        // records are listed like declared names.
        for (const QString& declared : std::as_const(order_)) {
            if (!declared.startsWith(u'#'))
                reply.declared.append(resolve(declared, 0));
        }
        if (result_)
            reply.result = resolve(*result_, 0);
    }

    QJsonValue resolve(const Value& value, int depth) {
        return value.reference.isEmpty() ? value.literal : resolve(value.reference, depth);
    }

    // References to an object resolve to copies of one value (shared, not copied again), so
    // that a reply whose objects share others costs no more than its text.
    QJsonValue resolve(const QString& reference, int depth) {
        if (const auto done = resolved_.constFind(reference); done != resolved_.cend())
            return *done;
        // The iterator stays valid through the recursion below, since resolving only reads nodes_.
        const auto node = nodes_.constFind(reference);
        if (node == nodes_.cend()) {
            fail(QStringLiteral("a reference to %1, which never comes").arg(reference));
            return QJsonValue::Null;
        }
        // Null stands in where a cycle closes, so the recursion ends: with "s0.a=s1;s1.b=s0;"
        // resolving s0 gives {a:{b:null}}. Chains beyond the depth limit end the same way.
        if (depth > MOST_REFERENCE_DEPTH || inProgress_.contains(reference)) {
            fail(QStringLiteral("a cycle of references through %1").arg(reference));
            return QJsonValue::Null;
        }
        // Holds the names on the path from the starting value down to this one; meeting one of
        // them again means a cycle.
        inProgress_.insert(reference);
        QJsonValue value;
        if (node->isArray || !node->elements.isEmpty()) {
            QJsonArray array;
            for (const Value& element : node->elements)
                array.append(resolve(element, depth + 1));
            value = array;
        } else {
            QJsonObject object;
            // A key given twice within one inline literal keeps its last value, because insert()
            // replaces.
            for (const auto& [field, fieldValue] : node->fields)
                object.insert(field, resolve(fieldValue, depth + 1));
            value = object;
        }
        inProgress_.remove(reference);
        resolved_.insert(reference, value);
        return value;
    }

    const QStringView text_;
    // Next character to read; never beyond text_.size().
    qsizetype at_ = 0;
    QHash<QString, Node> nodes_;
    // Goes with position_: the entry at a name's position is that name. Only the last entry may be
    // removed, or the positions behind it would be wrong.
    QStringList order_;                  // declared names, in order
    QHash<QString, qsizetype> position_; // of each name in order_
    // Numbers the "@" names, as anonymous_ does the "#" names. Neither sign can start a name in
    // the script, so these never collide with declared ones.
    int records_ = 0;
    int anonymous_ = 0;
    std::optional<Value> result_;
    QString problem_;
    QHash<QString, QJsonValue> resolved_;
    QSet<QString> inProgress_;
};

} // namespace

RemoteCallReply ReadRemoteCall(const QString& reply) {
    // Counted in UTF-16 units: 16 << 20 is 16,777,216, and a reply of exactly that length is still
    // read.
    if (reply.size() > REMOTE_CALL_REPLY_LIMIT) {
        RemoteCallReply tooLarge;
        tooLarge.problem = QStringLiteral("a reply larger than 16 MB");
        return tooLarge;
    }
    return Parser(reply).read();
}
