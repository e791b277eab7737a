#pragma once

#include <QString>
#include <QTemporaryDir>

class Connection;

// A temporary program folder with a fresh encrypted database made by the same code as
// `ligovka-admin create`. With openDm it also creates the data module, opens it and points
// ProgramFolder at the folder.
class TestFolder
{
public:
    explicit TestFolder(bool demo = false, bool openDm = true);
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    static QByteArray password() { return QByteArrayLiteral("Heslo-na-test-1"); }

    // SQL helpers for fixtures: run a statement; insert and return the new key.
    static void exec(const QString& sql, const QVariantList& params = {});
    static qint64 insertTeam(const QString& name);
    static qint64 insertCompetition(const QString& name, const QList<qint64>& members);
    static qint64 insertMatch(qint64 competition, const QString& isoDate, qint64 home, qint64 away,
                              const QVariant& homeGoals, const QVariant& awayGoals, bool forfeit = false);

private:
    QTemporaryDir m_dir;
    bool m_ownsDm;
};
