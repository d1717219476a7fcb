#include "app/widgets/button_row.h"
#include "test_main.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestButtonRow : public QObject {
    Q_OBJECT
private slots:
    // The row stands in the order given, each button found by its name and running its own
    // command; Enter in a field presses none of them, so a dialog never saves or closes behind
    // the operator's back while the fields are still being walked.
    void rowRunsItsCommandsAndEnterPressesNone()
    {
        QDialog dialog;
        auto *field = new QLineEdit(&dialog);
        auto *row = new QHBoxLayout(&dialog);
        row->addWidget(field);
        QStringList ran;
        const auto b = ButtonRow::add(&dialog, row,
                                      ButtonRow::chooserRow([&] { ran << "query"; }, [&] { ran << "choose"; },
                                                            [&] { ran << "close"; }));
        QCOMPARE(b.size(), 3);
        QStringList order;
        for (int i = 1; i < row->count(); ++i) {
            auto *button = qobject_cast<QPushButton *>(row->itemAt(i)->widget());
            order << button->objectName() + "=" + button->text();
        }
        QCOMPARE(order, (QStringList{"cha=查询", "xuan=选择", "guan=关闭"}));
        b.value("xuan")->click();
        QCOMPARE(ran, QStringList{"choose"});

        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(ran, QStringList{"choose"});
        QVERIFY(dialog.isVisible());
    }
};

MARVODA_TEST(TestButtonRow)
#include "tst_button_row.moc"
