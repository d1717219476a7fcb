// The two frames of a dialog's closing button row, made with ButtonRow.
//
// A form dialog: the form, then its main button ("保存", "查询") and "关闭" at the right; Enter
// walks the fields and performs the main button in the last one, Esc closes.
//
// A command dialog (backup, restore, compacting, unlocking): its command (BitBtn1) and "取消"
// (BitBtn2) at the right of a layout the dialog builds itself; Enter stays with the fields.
#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLayout;
class QPushButton;

struct FormDialogButtons {
    QPushButton *main;
    QPushButton *close;   // rejects the dialog
};

// Lays `form` and the two buttons out on `dialog` and attaches the keys. The caller connects
// the main button. Object names default to the captions.
FormDialogButtons layOutFormDialog(QDialog *dialog, QLayout *form, const QString &mainCaption,
                                   const QString &mainName = QString(), const QString &closeName = QString());

struct DialogButtons {
    QPushButton *command;
    QPushButton *cancel;   // rejects the dialog
};

// Adds the row of `command` and "取消" to `layout`. The caller connects the command.
DialogButtons addDialogButtons(QDialog *dialog, QBoxLayout *layout, const QString &command);
