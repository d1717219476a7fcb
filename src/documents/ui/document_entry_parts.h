// What the parts of the entry window (its header, line entry, amounts and keys, each in a file
// of its own) share: the small helpers that make and fill their fields and buttons.
#pragma once

#include "app/text/decimal.h"

#include <QString>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace EntryParts {

// A field set by the program: the cascade of amounts follows only a real change of text.
void setIfChanged(QLineEdit *e, const QString &text);
// A number field's value; a half-typed one ("-") counts as zero.
Decimal valueOf(const QLineEdit *e);
// The "…" button beside a field that opens its chooser; the keyboard never stops on it.
QToolButton *pickButton(QWidget *parent, const QString &name, const QString &hint);
// A command button (F-key or toolbar); the keyboard never stops on it.
QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &hint);
// A caption, the widget stretched, and its pick button if it has one.
void labelled(QBoxLayout *row, const QString &caption, QWidget *w, QWidget *pick = nullptr);

} // namespace EntryParts
