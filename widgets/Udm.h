#pragma once

#include "core/records/ChangeWatcher.h"
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "widgets/DataSource.h"

#include <QList>
#include <QObject>

// The data module: the one connection and the query objects that windows borrow one at a time.
class Tdm : public QObject
{
    Q_OBJECT
public:
    explicit Tdm(QObject* parent = nullptr);

    Connection ADOConnection1;
    Query Work1;
    Query Work2;
    Query Work3;
    Query Command1; // statements without rows
    DataSource DS;
    // What the login may change, read once the database is open; the windows mirror it.
    Rights Prava;
    // What other program copies save, for the open lists and editors to follow (started once the
    // database is open).
    ChangeWatcher Zmeny;

    // Reads the login's rights again (an admin granted or took some, or the server refused a save),
    // and says so when they changed. Throws AppError when the server cannot be asked.
    void NacitajPrava();

    // Makes the SKORE field of Work1 show the forfeit mark.
    void Work1Uprav();
    // The score text followed by " K" when the row's KONTUMACIA is yes.
    static QString UpravSKORE(const Query& q, int row);

Q_SIGNALS:
    // Prava holds other rights than before: the windows enable again what they mirror.
    void pravaZmenene();
};

extern Tdm* dm;
