/*
 * Builds a dialog's closing button row with ButtonRow: a right-aligned command and a button that
 * rejects the dialog. Form dialogs also get Enter and Esc handling, while command dialogs get
 * fixed object names and no key handling.
 */
#include "app/widgets/form_dialog.h"

#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"
#include "app/widgets/text_field.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A stretch, then `command` and the button that rejects `dialog`, at the right of a new row.
std::pair<QPushButton *, QPushButton *> closingRow(QDialog *dialog, QBoxLayout *layout, const ButtonRow::Button &command,
                                                   const ButtonRow::Button &close)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    // Any `run` given with `close` is ignored; the close button always rejects the dialog.
    const auto b = ButtonRow::add(dialog, row, {command, {close.name, close.caption, [dialog] { dialog->reject(); }}});
    layout->addLayout(row);
    // Buttons are looked up by name, so if the command and close names were equal, both values
    // would be the close button.
    return {b.value(command.name), b.value(close.name)};
}

} // namespace

FormDialogButtons layOutFormDialog(QDialog *dialog, QLayout *form, const QString &mainCaption,
                                   const QString &mainName, const QString &closeName)
{
    const QString closeCaption = QStringLiteral("关闭");
    auto *layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    // An empty name falls back to the caption, so the caption "保存" with no name gives a button
    // named "保存".
    const auto [main, close] = closingRow(dialog, layout, {mainName.isEmpty() ? mainCaption : mainName, mainCaption},
                                          {closeName.isEmpty() ? closeCaption : closeName, closeCaption});
    // Enter in the last field clicks the main button only while it is enabled and visible.
    KeyFlow::enterMovesFocus(dialog, main);
    KeyFlow::escCloses(dialog, close);
    TextField::guardAll(dialog);
    return {main, close};
}

DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &command)
{
    // The object names are fixed to BitBtn1 and BitBtn2 whatever the caption is.
    const auto [run, cancel] = closingRow(dialog, layout, {QStringLiteral("BitBtn1"), command},
                                          {QStringLiteral("BitBtn2"), QStringLiteral("取消")});
    return {run, cancel};
}
