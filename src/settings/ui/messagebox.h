#pragma once

#include <QString>

class QWidget;

// A modal message with one OK button under the program's caption.
void ShowMessage(QWidget* parent, const QString& text);
