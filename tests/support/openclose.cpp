#include "openclose.h"

#include "mainwindowfixture.h"
#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

bool openAndCloseAboutAndChooser(const MainWindowFixture &main)
{
    QTest::mouseClick(main.button("Command3"), Qt::LeftButton);
    QWidget *about = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("Form1") && widget->isVisible())
            about = widget;
    }
    if (!about)
        return false;
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *ran;
}
