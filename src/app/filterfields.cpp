/*
 * Turns the post filter's conditions other than its keyword into editable fields and back. fill()
 * writes them as text and ticks; read() parses the same widgets, stops at the first entry it
 * cannot take and gives the reason in words. The widgets are the only place the entries live
 * between the two, so read() takes whatever they hold at that moment. A blank line stands for a
 * condition that is not set.
 */
#include "filterfields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

constexpr int TYPES[] = {POST_PHOTO, POST_TEXT, POST_VIDEO, POST_ANSWER};

// Splits at the ASCII or the full-width comma, trims the pieces and drops blank ones; duplicates
// stay. The text "a, ，b " gives a and b.
QStringList TagsOf(const QString& text) {
    static const QRegularExpression separators(QStringLiteral("[,，]"));
    QStringList tags;
    for (const QString& tag : text.split(separators, Qt::SkipEmptyParts)) {
        if (!tag.trimmed().isEmpty())
            tags.append(tag.trimmed());
    }
    return tags;
}

// Blank text counts as read and leaves day unset; other text that FilterDate() refuses sets error
// and gives false. The two-argument arg() fills both places in one pass, so a %1 typed by the user
// stays as typed.
bool ReadDay(const QLineEdit* edit, const QString& what, std::optional<QDate>& day,
             QString& error) {
    const QString text = edit->text().trimmed();
    day = text.isEmpty() ? std::nullopt : FilterDate(text);
    if (!text.isEmpty() && !day)
        error = QStringLiteral("%1“%2”不是YYYY-MM-DD格式的日期。").arg(what, text);
    return text.isEmpty() || day;
}

} // namespace

FilterFields::FilterFields(QWidget* parent)
    : QWidget(parent)
    , since_(new QLineEdit(this))
    , until_(new QLineEdit(this))
    , tags_(new QLineEdit(this))
    , noTags_(new QLineEdit(this))
    , minHeat_(new QLineEdit(this)) {
    const std::pair<QLineEdit*, int> edits[] = {{since_, IDC_SINCE},
                                                {until_, IDC_UNTIL},
                                                {tags_, IDC_TAGS},
                                                {noTags_, IDC_NOTAGS},
                                                {minHeat_, IDC_MINHOT}};
    for (const auto& [edit, id] : edits)
        edit->setObjectName(QString::number(id));
    since_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    until_->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    tags_->setPlaceholderText(QStringLiteral("用逗号分隔"));
    noTags_->setPlaceholderText(QStringLiteral("用逗号分隔"));
    auto* days = new QHBoxLayout;
    days->addWidget(since_);
    days->addWidget(new QLabel(QStringLiteral("至"), this));
    days->addWidget(until_);
    auto* types = new QHBoxLayout;
    for (const int type : TYPES) {
        auto* box = new QCheckBox(PostTypeLabel(type), this);
        box->setObjectName(QString::number(IDC_TYPES + type));
        // fill() and read() go by this property, not by the box's label or its place in the row.
        box->setProperty("postType", type);
        types_.append(box);
        types->addWidget(box);
    }
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char16_t*, QLayout*> rows[] = {{u"发布日期:", days}, {u"类型:", types}};
    int row = 0;
    for (const auto& [label, fields] : rows) {
        layout->addWidget(new QLabel(QString::fromUtf16(label), this), row, 0);
        layout->addLayout(fields, row++, 1);
    }
    const std::pair<const char16_t*, QLineEdit*> lines[] = {
        {u"包含标签:", tags_}, {u"排除标签:", noTags_}, {u"最低热度:", minHeat_}};
    for (const auto& [label, edit] : lines) {
        layout->addWidget(new QLabel(QString::fromUtf16(label), this), row, 0);
        layout->addWidget(edit, row++, 1);
    }
}

void FilterFields::fill(const AlbumFilter& filter) {
    since_->setText(filter.since ? filter.since->toString(Qt::ISODate) : QString());
    until_->setText(filter.until ? filter.until->toString(Qt::ISODate) : QString());
    for (QCheckBox* box : types_)
        box->setChecked(filter.types.contains(box->property("postType").toInt()));
    tags_->setText(filter.anyTags.join(QStringLiteral("，")));
    noTags_->setText(filter.noTags.join(QStringLiteral("，")));
    // Tests whether a value is set, not whether it is nonzero: a least heat of 0 shows as 0, not
    // as a blank line.
    minHeat_->setText(filter.minHeat ? QString::number(*filter.minHeat) : QString());
}

// Writes into the filter as it goes, so after a false return it can hold some new values beside
// old ones.
bool FilterFields::read(AlbumFilter& filter, QString& error) const {
    if (!ReadDay(since_, QStringLiteral("开始日期"), filter.since, error) ||
        !ReadDay(until_, QStringLiteral("结束日期"), filter.until, error))
        return false;
    // Compared only when both ends are given; the same day at both ends is a valid range of one
    // day.
    if (filter.since && filter.until && *filter.until < *filter.since) {
        error = QStringLiteral("结束日期早于开始日期。");
        return false;
    }
    filter.types.clear();
    for (const QCheckBox* box : types_) {
        if (box->isChecked())
            filter.types.append(box->property("postType").toInt());
    }
    filter.anyTags = TagsOf(tags_->text());
    filter.noTags = TagsOf(noTags_->text());
    const QString heat = minHeat_->text().trimmed();
    bool number = heat.isEmpty();
    const int least = heat.toInt(&number);
    // toInt() fails on 12a and on numbers too large for an int, such as 3000000000, while -1
    // parses and is refused by its sign. Blank text fails too, so it is let through first.
    if (!heat.isEmpty() && (!number || least < 0)) {
        error = QStringLiteral("最低热度“%1”不是0或更大的整数。").arg(heat);
        return false;
    }
    filter.minHeat = heat.isEmpty() ? std::nullopt : std::optional(least);
    return true;
}
