/*
 * Each call builds the icon anew; installing it passes one to QApplication.
 */
#include "front51/ui/Debrix51Icon.h"

#include <QApplication>

QIcon Debrix51Icon()
{
    return QIcon::fromTheme(QStringLiteral("debrix51"), QIcon(QStringLiteral(":/debrix51/debrix51.svg")));
}

void InstallDebrix51Icon()
{
    QApplication::setWindowIcon(Debrix51Icon());
}
