// The one way windows and dialogs make their captioned command buttons ("查询", "选择", "关闭"):
// each carries the object name the key walk, the layouts and the tests find it by, and Enter
// never presses one, because Enter belongs to the fields (it reaches a button only through
// KeyFlow::enterMovesFocus).
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace ButtonRow {

struct Button {
    QString name;                     // "cha", "BitBtn1", "SB77"
    QString caption;                  // "查询"
    std::function<void()> run = {};   // what a click does; without it the caller connects the button
};

// One button of `parent` for a place of its own (a form's grid layout, beside a field).
QPushButton *button(QWidget *parent, const QString &caption, const QString &name);

// The buttons, added to `row` in order, each running its `run` in `owner`; returned by name.
QHash<QString, QPushButton *> add(QWidget *owner, QBoxLayout *row, const QList<Button> &buttons);

// The row of a chooser of documents: "查询" (cha), "选择" (xuan) and "关闭" (guan).
inline const QString ChooserQuery = QStringLiteral("cha");
inline const QString ChooserChoose = QStringLiteral("xuan");
inline const QString ChooserClose = QStringLiteral("guan");
QList<Button> chooserRow(std::function<void()> query, std::function<void()> choose, std::function<void()> close);

} // namespace ButtonRow
