#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

class Connection;

// The message of the AppError that `work` throws; empty when it throws none.
QString thrownMessage(const std::function<void()>& work);

// A temporary program folder with a fresh encrypted database made by the same code as
// `ligovka-admin create`. With openDm it also creates the data module, opens it and points
// ProgramFolder at the folder.
//
// With LIGOVKA_TEST_STORE=server the records live on the test cluster instead (a schema of its
// own, made by `server init`'s code) and the folder's settings name it: the same tests then run
// against the server store.
class TestFolder
{
public:
    explicit TestFolder(bool demo = false, bool openDm = true);
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    // The connection string of this folder's records on the server; empty for the file.
    const QString& server() const { return m_server; }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray password() { return QByteArrayLiteral("Heslo-na-test-1"); }
    // Puts into `folder` the two files `ligovka-admin create` would make there with password():
    // copies of an installation made once per test program.
    static void install(const QString& folder, bool demo);

    // SQL helpers for fixtures: run a statement; insert and return the new key.
    static void exec(const QString& sql, const QVariantList& params = {});
    static qint64 insertTeam(const QString& name);
    static qint64 insertCompetition(const QString& name, const QList<qint64>& members);
    static qint64 insertMatch(qint64 competition, const QString& isoDate, qint64 home, qint64 away,
                              const QVariant& homeGoals, const QVariant& awayGoals, bool forfeit = false);

    // A check statement of a test in the server's spelling when the records live there:
    // GROUP_CONCAT, IFNULL, rowid and an unnamed subquery become what PostgreSQL says.
    static QString portable(const QString& sql);

    // A trigger that refuses `event` ("INSERT", "DELETE") on `table` while `condition` (SQL over
    // NEW or OLD, may be empty) holds, spelled for the store in use; dropRefusal removes it.
    static void addRefusal(const QString& name, const QString& event, const QString& table,
                           const QString& condition = {});
    static void dropRefusal(const QString& name, const QString& table);

    // Whether the tests run against the server store, and the cluster scripts/with-server.sh started.
    static bool onServer();
    static QString testServer();
    // A fresh, empty schema on the test cluster; the connection string that works in it.
    static QString newServerSchema();

private:
    QTemporaryDir m_dir;
    QString m_server;
    bool m_ownsDm;
};
