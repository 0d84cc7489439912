/*
 * Shows a label as a link or as bare text, rebuilding its content whenever it is enabled or
 * disabled.
 */
#include "linkctrl.h"

#include <QEvent>

CLinkCtrl::CLinkCtrl(const QString& text, QWidget* parent)
    : QLabel(parent)
    , text_(text) {
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    showText();
}

void CLinkCtrl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        showText();
    QLabel::changeEvent(event);
}

void CLinkCtrl::showText() {
    const QString escaped = text_.toHtmlEscaped();
    // The # is a mere placeholder target; QLabel reports a click through linkActivated.
    setText(isEnabled() ? QStringLiteral("<a href=\"#\">%1</a>").arg(escaped) : escaped);
}
