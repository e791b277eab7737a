#include "tests/common/TestFolder.h"

#include "core/Shared.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/Udm.h"

#include <QDir>
#include <QtTest>

TestFolder::TestFolder(bool demo, bool openDm) : m_ownsDm(openDm)
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    createInstallation(m_dir.path(), password(), demo);
    if (openDm) {
        delete dm;
        dm = new Tdm;
        if (!openInstalledDatabase(dm->ADOConnection1, m_dir.path()))
            qFatal("the test database does not open");
        ProgramFolder = QDir(m_dir.path()).absolutePath() + QLatin1Char('/');
    }
}

TestFolder::~TestFolder()
{
    if (m_ownsDm) {
        delete dm;
        dm = nullptr;
    }
}

void TestFolder::exec(const QString& sql, const QVariantList& params)
{
    dm->ADOConnection1.execute(sql, params);
}

qint64 TestFolder::insertTeam(const QString& name)
{
    exec(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return dm->ADOConnection1.lastInsertId();
}

qint64 TestFolder::insertCompetition(const QString& name, const QList<qint64>& members)
{
    exec(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"), {name, members.size()});
    const qint64 id = dm->ADOConnection1.lastInsertId();
    for (qint64 m : members)
        exec(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"), {id, m});
    return id;
}

qint64 TestFolder::insertMatch(qint64 competition, const QString& isoDate, qint64 home, qint64 away,
                               const QVariant& homeGoals, const QVariant& awayGoals, bool forfeit)
{
    exec(
        QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {competition, isoDate, home, away, homeGoals, awayGoals, forfeit ? 1 : 0});
    return dm->ADOConnection1.lastInsertId();
}
