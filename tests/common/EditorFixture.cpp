/*
 * Resets the shared state an editing test depends on, then lets it choose a row, read a value back
 * or make a write fail. A test builds the fixture first, passes one of the list queries below to
 * openList, and checks the database with scalar. The chosen row is handed over as the position of
 * dm->Work1, which openList closes and reopens for each list.
 */
#include "tests/common/EditorFixture.h"

#include "core/store/Database.h"
#include "widgets/MessageBox.h"
#include "widgets/Notice.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QApplication>
#include <QMessageBox>
#include <QtTest>

EditorFixture::EditorFixture()
{
    createNotices(&owner);
    MessageBox::reset();
    IsNewRecord = false;
    RecordSaved = false;
    CurrentRecordId = QStringLiteral("0");
    ActiveCompetitionId = 0;
    // Keeps firing, so a second box that follows a dismissed one is rejected too; the timer runs
    // inside the box's own event loop.
    unansweredBox.setInterval(200);
    QObject::connect(&unansweredBox, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->reject();
    });
    unansweredBox.start();
}

EditorFixture::~EditorFixture()
{
    MessageBox::reset();
}

void EditorFixture::openList(const QString& sql, const QString& keyField, qint64 key)
{
    dm->Work1.close();
    dm->Work1.setSql(sql);
    dm->Work1.open();
    if (key == 0)
        return;
    // Returning from inside the loop leaves the cursor on the matching row, and that position is
    // the result.
    for (dm->Work1.first(); !dm->Work1.eof(); dm->Work1.next()) {
        if (dm->Work1.asInteger(keyField) == key)
            return;
    }
    // QFAIL marks the test failed but leaves just this function, so the caller runs on.
    QFAIL("the list holds no row with this key");
}

QVariant EditorFixture::scalar(const QString& sql, const QVariantList& params)
{
    Query q(dm->ADOConnection1);
    q.setSql(TestFolder::portable(sql));
    q.setParams(params);
    q.open();
    return q.isEmpty() ? QVariant() : q.cell(0, 0);
}

void EditorFixture::refuse(const QString& what, const QString& table)
{
    TestFolder::addRefusal(QStringLiteral("refuse_%1_%2").arg(what, table), what, table);
}

QString teamsList()
{
    return QStringLiteral("SELECT NAZOV,ID_MUZSTVO FROM MUZSTVA ORDER BY NAZOV COLLATE SLOVAK");
}

QString competitionsList()
{
    return QStringLiteral("SELECT NAZOV,POCET,ID_SUTAZ FROM SUTAZ ORDER BY NAZOV COLLATE SLOVAK");
}

QString matchesList(qint64 competition)
{
    // SKORE is NULL when a goal count is NULL, because || passes NULL on. ID settles the order of
    // matches on one day.
    return QStringLiteral(
               "SELECT DATUM,(SELECT NAZOV FROM MUZSTVA WHERE MUZSTVA.ID_MUZSTVO=VYSLEDKY.HOME) AS DOMACI,"
               "(SELECT NAZOV FROM MUZSTVA WHERE MUZSTVA.ID_MUZSTVO=VYSLEDKY.AWAY) AS HOSTIA,"
               "HOME_GOAL || ' : ' || AWAY_GOAL AS SKORE,HOME,AWAY,HOME_GOAL,AWAY_GOAL,KONTUMACIA,ID "
               "FROM VYSLEDKY WHERE ID_SUTAZ=%1 ORDER BY DATUM, ID")
        .arg(competition);
}

QString correctionsList(qint64 competition)
{
    return QStringLiteral("SELECT MUZSTVA.NAZOV,SUTAZ_MUZSTVA.KOREKCIA,SUTAZ_MUZSTVA.ID_MUZSTVO FROM "
                          "SUTAZ_MUZSTVA LEFT JOIN MUZSTVA ON SUTAZ_MUZSTVA.ID_MUZSTVO=MUZSTVA.ID_MUZSTVO "
                          "WHERE ID_SUTAZ=%1 ORDER BY NAZOV COLLATE SLOVAK")
        .arg(competition);
}
