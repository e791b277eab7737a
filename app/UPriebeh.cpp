#include "app/UPriebeh.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPushButton>

namespace {

// Thousands apart as Slovak writes them: "12 000".
QString count(qsizetype n)
{
    return QLocale(QLocale::Slovak, QLocale::Slovakia).toString(qint64(n));
}

} // namespace

TfPriebeh::TfPriebeh(Counting counting, QWidget* parent) : QProgressDialog(parent), m_counting(counting)
{
    setObjectName(QStringLiteral("fPriebeh"));
    setWindowTitle(QStringLiteral("Import zápasov"));
    auto* cancel = new QPushButton(QStringLiteral("Zrušiť"), this);
    cancel->setObjectName(QStringLiteral("btnZrusit"));
    setCancelButton(cancel);
    // Nothing else of the program may run while the import's transaction is open.
    setWindowModality(Qt::ApplicationModal);
    setAutoReset(false);
    setAutoClose(false);
    setMinimumDuration(ShowAfterMs);
    setMinimumWidth(360);
    setRange(0, 0);
    setValue(0);
}

ImportProgress TfPriebeh::progress()
{
    return [this](qsizetype done, qsizetype total) { return step(done, total); };
}

bool TfPriebeh::step(qsizetype done, qsizetype total)
{
    if (total == 0)
        setLabelText(QStringLiteral("Import zápasov: kontrolujem súbor…"));
    else if (m_counting == Riadky)
        setLabelText(QStringLiteral("Kontrolujem súbor: %1 z %2 riadkov").arg(count(done), count(total)));
    else
        setLabelText(QStringLiteral("Import zápasov: %1 z %2").arg(count(done), count(total)));
    setMaximum(int(total));
    setValue(int(done));
    // The dialog takes the user's "Zrušiť" only between two steps.
    QCoreApplication::processEvents();
    return !wasCanceled();
}
