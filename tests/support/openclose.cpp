// SPDX-FileCopyrightText: The Tintsmith developers
// SPDX-License-Identifier: MIT

#include "openclose.h"

#include "mainwindowfixture.h"
#include "modaldriver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

// Clicks through both windows in turn; gives false if no About window showed or the cancelling
// click never ran.
bool openAndCloseAboutAndChooser(const MainWindowFixture &main)
{
    Form1 *about = main.clickAbout();
    if (!about)
        return false;
    QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);

    // Armed before the click below, which may not return until the dialog is closed. The flag must
    // stay held meanwhile, or the watch ends without acting.
    const auto ran = modaldriver::whenModalOpens([](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    QTest::mouseClick(main.button("Command2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return *ran;
}
