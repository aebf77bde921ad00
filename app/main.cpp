#include "frmscrollbars.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    auto *window = new frmScrollBars;
    // The main window's icon is the program's too.
    QApplication::setWindowIcon(window->windowIcon());
    window->Show();
    const int status = QApplication::exec();

    // Windows unloaded on the way out are deleted here, not leaked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
