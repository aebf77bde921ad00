#include "frmscrollbars.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lightning-32.xpm")));

    (new frmScrollBars)->Show();
    const int status = QApplication::exec();

    // Windows unloaded on the way out are deleted here, not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
