#include "tools/AdminCommands.h"

#include <QTextStream>

int adminTable(const QStringList&)
{
    QTextStream(stderr) << "Príkaz table ešte nie je hotový.\n";
    return 1;
}
