#include "widgets/Udm.h"

Tdm* dm = nullptr;

Tdm::Tdm(QObject* parent)
    : QObject(parent), Work1(ADOConnection1), Work2(ADOConnection1), Work3(ADOConnection1),
      Command1(ADOConnection1), Zmeny(ADOConnection1)
{
}

void Tdm::Work1Uprav()
{
    for (const QString& name : Work1.fieldNames()) {
        if (name.compare(QLatin1String("SKORE"), Qt::CaseInsensitive) == 0)
            Work1.setDisplayRule(name, &Tdm::UpravSKORE);
    }
}

QString Tdm::UpravSKORE(const Query& q, int row)
{
    const int skore = q.fieldIndex(QStringLiteral("SKORE"));
    const int forfeit = q.fieldIndex(QStringLiteral("Kontumacia"));
    QString text = q.cellText(row, skore); // not const: returned, it is moved
    if (forfeit >= 0 && Query::variantBoolean(q.cell(row, forfeit)))
        return text + QStringLiteral(" K");
    return text;
}
