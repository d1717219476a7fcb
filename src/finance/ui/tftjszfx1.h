// Entry dialog of other income and expense "新增其他收支" / "修改其他收支".
#pragma once

#include "finance/income_expense.h"
#include "master/lookup_list.h"
#include "master/ui/partner_caller.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// Acts as a caller for both the lookup list and the partner picker, so each can hand its choice
// back.
class TFtjszfx1 : public QDialog, public LookupCaller, public PartnerCaller {
    Q_OBJECT
public:
    explicit TFtjszfx1(QWidget *parent = nullptr);

    void setAdding();
    // Entry `id` as the book holds it.
    void setEditing(qint64 id, const IncomeExpenseEntry &e);
    // Returns "新增" or "修改", the text held in st1_.
    QString mode() const;

    void saveClick();
    void openItems();
    void openEmployees();
    void lookupChosen(LookupKind kind, const QString &mark, const QString &value) override;
    void partnerChosen(const QString &mark, const QString &name) override;

signals:
    // Fires after every successful save with the entry's id, possibly several times in one add
    // session.
    void saved(qint64 id);

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Stays 0 while adding; setEditing sets it to the id of the entry being modified.
    qint64 id_ = 0;
    // A hidden label whose text is the dialog's mode.
    QLabel *st1_ = nullptr;
    QDateEdit *date_ = nullptr;
    QComboBox *category_ = nullptr;
    QLineEdit *xm_ = nullptr;
    QLineEdit *je_ = nullptr;
    QLineEdit *jsr_ = nullptr;
    QLineEdit *bz_ = nullptr;
};
