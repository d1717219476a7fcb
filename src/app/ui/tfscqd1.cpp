/*
 * Shown when the machine has no book yet, this dialog offers three ways to get one: create a new
 * book protected by a system administrator password, import an Access database through the
 * `takeOver_` callback, or point the program at a shared server through the connection settings
 * dialog. Each route that succeeds accepts the dialog, and "退出" or Esc rejects it. The new book
 * and the imported data both go to the location of `dm_`'s database.
 */
#include "app/ui/tfscqd1.h"

#include "app/data/dm1.h"
#include "app/prompter.h"
#include "app/ui/tfljsz1.h"
#include "app/widgets/button_row.h"
#include "app/widgets/key_flow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFscqd1::TFscqd1(DM1 &dm, TakeOverRun takeOver, QWidget *parent)
    : QDialog(parent), dm_(dm), takeOver_(std::move(takeOver))
{
    setObjectName(QStringLiteral("TFscqd1"));
    setWindowTitle(Caption);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("Edit1"));
    password_->setEchoMode(QLineEdit::Password);
    confirm_ = new QLineEdit(this);
    confirm_->setObjectName(QStringLiteral("Edit2"));
    confirm_->setEchoMode(QLineEdit::Password);
    QPushButton *create = ButtonRow::button(this, QStringLiteral("新建账套"), QStringLiteral("BitBtn1"));
    QPushButton *access = ButtonRow::button(this, QStringLiteral("导入Access账套"), QStringLiteral("BitBtn2"));
    QPushButton *server = ButtonRow::button(this, QStringLiteral("连接设置"), QStringLiteral("BitBtn3"));
    QPushButton *quit = ButtonRow::button(this, QStringLiteral("退出"), QStringLiteral("BitBtn4"));

    // The folder shown is the one holding the database file, with native separators, so the
    // operator sees where the program looked.
    auto *intro = new QLabel(QStringLiteral("本机还没有账套（%1），请选择：")
                                 .arg(QDir::toNativeSeparators(QFileInfo(dm_.db().location().file).absolutePath())),
                             this);
    intro->setWordWrap(true);
    auto *fresh = new QGroupBox(QStringLiteral("新建账套"), this);
    auto *form = new QGridLayout(fresh);
    form->addWidget(new QLabel(QStringLiteral("系统管理员密码"), fresh), 0, 0);
    form->addWidget(password_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("确认密码"), fresh), 1, 0);
    form->addWidget(confirm_, 1, 1);
    form->addWidget(create, 2, 1);
    auto *others = new QGroupBox(QStringLiteral("已有账套"), this);
    auto *row = new QGridLayout(others);
    row->addWidget(new QLabel(QStringLiteral("从旧软件的Access数据库KLVData1.mdb导入"), others), 0, 0);
    row->addWidget(access, 0, 1);
    row->addWidget(new QLabel(QStringLiteral("使用店里服务器上的账套（多台电脑共用）"), others), 1, 0);
    row->addWidget(server, 1, 1);
    auto *all = new QVBoxLayout(this);
    all->addWidget(intro);
    all->addWidget(fresh);
    all->addWidget(others);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(quit);
    all->addLayout(bottom);

    connect(create, &QPushButton::clicked, this, &TFscqd1::newBookClicked);
    connect(access, &QPushButton::clicked, this, &TFscqd1::takeOverClicked);
    connect(server, &QPushButton::clicked, this, &TFscqd1::settingsClicked);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Enter walks the two passwords and makes the book in the second; Esc leaves.
    KeyFlow::enterMovesFocus(fresh, create);
    // Esc presses "退出" and so rejects the dialog, the same as clicking it.
    KeyFlow::escCloses(this, quit);
    password_->setFocus();
}

// Returned by reference so the file dialog can be replaced by assigning another function; one
// chooser is shared by every instance.
std::function<QString(QWidget *)> &TFscqd1::accessFileChooser()
{
    static std::function<QString(QWidget *)> choose = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("选择Access数据库"), QDir::homePath(),
                                            QStringLiteral("Access数据库 (*.mdb)"));
    };
    return choose;
}

void TFscqd1::newBookClicked()
{
    // Two empty fields count as equal and go on to create the book.
    if (password_->text() != confirm_->text()) {
        prompt().warn(PasswordsDifferMessage);
        // Only the confirmation is cleared, so the operator retypes just that one.
        confirm_->clear();
        confirm_->setFocus();
        return;
    }
    QString why;
    // On failure `createBook` fills `why`, which is appended to the error message, and the dialog
    // stays open for another try.
    if (!createBook(dm_.db().location(), password_->text(), &why)) {
        prompt().error(QStringLiteral("创建账套失败：") + why);
        return;
    }
    prompt().info(CreatedMessage);
    accept();
}

void TFscqd1::takeOverClicked()
{
    const QString file = accessFileChooser()(this);
    // An empty name means the chooser was cancelled; without a take-over callback the button does
    // nothing.
    if (file.isEmpty() || !takeOver_) return;
    // A failed import leaves the dialog open, and any message is left to the callback.
    if (takeOver_(file, dm_.db().location())) accept();
}

void TFscqd1::settingsClicked()
{
    TFljsz1 settings(dm_, this);
    // Saved settings count as having a book, so this dialog closes as accepted too.
    if (settings.exec() == QDialog::Accepted) accept();
}
