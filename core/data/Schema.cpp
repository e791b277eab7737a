#include "core/data/Schema.h"

#include "core/data/Database.h"
#include "core/data/Error.h"
#include "core/data/IniFile.h"
#include "core/data/Password.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/crypto.h>
#include <openssl/rand.h>

void createSchema(Connection& c)
{
    // Keys are AUTOINCREMENT so that a deleted key is never handed out again: an old match
    // or membership must not attach itself to a new team. No declared references: the
    // program does its related deletions itself.
    c.execute(QStringLiteral("CREATE TABLE MUZSTVA ("
                             " ID_MUZSTVO INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " NAZOV VARCHAR(50) NOT NULL);"
                             "CREATE TABLE SUTAZ ("
                             " ID_SUTAZ INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " NAZOV VARCHAR(50) NOT NULL,"
                             " POCET INTEGER NOT NULL);"
                             "CREATE TABLE SUTAZ_MUZSTVA ("
                             " ID_SUTAZ INTEGER NOT NULL,"
                             " ID_MUZSTVO INTEGER NOT NULL,"
                             " KOREKCIA INTEGER DEFAULT 0);"
                             "CREATE INDEX SUTAZ_MUZSTVA_SUTAZ ON SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO);"
                             "CREATE TABLE VYSLEDKY ("
                             " ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                             " ID_SUTAZ INTEGER NOT NULL,"
                             " DATUM DATE,"
                             " HOME INTEGER,"
                             " AWAY INTEGER,"
                             " HOME_GOAL INTEGER,"
                             " AWAY_GOAL INTEGER,"
                             " KONTUMACIA INTEGER NOT NULL DEFAULT 0);"
                             "CREATE INDEX VYSLEDKY_SUTAZ ON VYSLEDKY (ID_SUTAZ, DATUM, ID);"));
}

namespace {

qint64 insertTeam(Connection& c, const QString& name)
{
    c.execute(QStringLiteral("INSERT INTO MUZSTVA (NAZOV) VALUES (?)"), {name});
    return c.lastInsertId();
}

qint64 insertCompetition(Connection& c, const QString& name, const QList<qint64>& teams)
{
    c.execute(QStringLiteral("INSERT INTO SUTAZ (NAZOV, POCET) VALUES (?, ?)"), {name, teams.size()});
    const qint64 id = c.lastInsertId();
    for (qint64 t : teams)
        c.execute(QStringLiteral("INSERT INTO SUTAZ_MUZSTVA (ID_SUTAZ, ID_MUZSTVO) VALUES (?, ?)"), {id, t});
    return id;
}

} // namespace

void fillDemo(Connection& c)
{
    const QStringList names = {
        QStringLiteral("FK Tatran Lúčky"),        QStringLiteral("ŠK Žitava Čierna"),
        QStringLiteral("TJ Družstevník Ráztoka"), QStringLiteral("MFK Horná Štiavnica"),
        QStringLiteral("FC Slávia Ďurkovce"),     QStringLiteral("OŠK Čerešňová"),
        QStringLiteral("TJ Sokol Záhorie"),       QStringLiteral("FK Iskra Vŕšky"),
        QStringLiteral("ŠK Kováčovce"),           QStringLiteral("FC Baník Švábovce"),
    };
    Transaction t(c);
    QList<qint64> teams;
    for (const QString& n : names)
        teams.append(insertTeam(c, n));
    const qint64 league = insertCompetition(c, QStringLiteral("Krajská liga mužov 2026/27"), teams);
    insertCompetition(c, QStringLiteral("Zimný turnaj 2027"), {teams[0], teams[3], teams[5], teams[8]});

    // Double round-robin by the circle method; the first 13 of 18 rounds are played.
    const int n = int(teams.size());
    quint32 seed = 20260802;
    auto rnd = [&seed](int bound) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(bound));
    };
    QList<int> ring;
    for (int i = 0; i < n; ++i)
        ring.append(i);
    const QDate opening(2026, 8, 2);
    for (int round = 0; round < 2 * (n - 1); ++round) {
        const QDate day = opening.addDays(7 * qint64(round));
        const bool played = round < 13;
        for (int m = 0; m < n / 2; ++m) {
            int home = ring[m];
            int away = ring[n - 1 - m];
            if ((round % (n - 1)) % 2 == 1 && m == 0)
                std::swap(home, away);
            if (round >= n - 1)
                std::swap(home, away);
            QVariant hg, ag;
            if (played) {
                hg = rnd(4);
                ag = rnd(3);
            }
            c.execute(
                QStringLiteral("INSERT INTO VYSLEDKY (ID_SUTAZ, DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, "
                               "KONTUMACIA) VALUES (?, ?, ?, ?, ?, ?, 0)"),
                {league, day, teams[home], teams[away], hg, ag});
        }
        ring.insert(1, ring.takeLast());
    }
    // One match lost by forfeit, and a deduction for fielding an ineligible player.
    c.execute(QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 3, AWAY_GOAL = 0, KONTUMACIA = 1 "
                             "WHERE ID = (SELECT MIN(ID) FROM VYSLEDKY WHERE ID_SUTAZ = ? AND DATUM = ?)"),
              {league, opening.addDays(7 * qint64(4))});
    c.execute(QStringLiteral("UPDATE SUTAZ_MUZSTVA SET KOREKCIA = 3 WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"),
              {league, teams[4]});
    t.commit();
}

std::optional<InstallSettings> readInstallSettings(const QString& folder)
{
    const QString path = QDir(folder).filePath(kInstallFile);
    if (!QFileInfo::exists(path))
        return std::nullopt;
    IniFile ini(path);
    if (!ini.hasKey(QStringLiteral("Databaza"), QStringLiteral("Heslo")) ||
        !ini.hasKey(QStringLiteral("Databaza"), QStringLiteral("Kluc")))
        return std::nullopt;
    InstallSettings s;
    s.enciphered = ini.readString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), QString());
    s.keyText = ini.readString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QString()).toUtf8();
    s.author = ini.readString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);
    return s;
}

QByteArray randomAlnum(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned range = sizeof(alphabet) - 1;
    QByteArray out;
    while (out.size() < length) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1)
            throw AppError(QStringLiteral("Generátor náhodných čísel zlyhal"));
        if (b < 256 / range * range) // no modulo bias
            out.append(alphabet[b % range]);
    }
    return out;
}

void createInstallation(const QString& folder, QByteArray password, bool demo)
{
    // The program trims the deciphered password, so blanks at its ends would lock it out.
    if (password.isEmpty() || static_cast<unsigned char>(password.front()) <= 32 ||
        static_cast<unsigned char>(password.back()) <= 32) {
        OPENSSL_cleanse(password.data(), size_t(password.size()));
        throw AppError(QStringLiteral("Heslo nesmie byť prázdne ani začínať či končiť medzerou."));
    }
    const QDir dir(folder);
    const QString dbPath = dir.filePath(kDatabaseFile);
    const QString iniPath = dir.filePath(kInstallFile);
    for (const QString& p : {dbPath, iniPath}) {
        if (QFileInfo::exists(p)) {
            OPENSSL_cleanse(password.data(), size_t(password.size()));
            throw AppError(QStringLiteral("Súbor %1 už existuje, nič som neprepísal.").arg(p));
        }
    }
    const QByteArray keyText = randomAlnum(10);
    const QString enciphered = encipherPassword(password, keyText);
    try {
        Connection c;
        c.create(dbPath, password);
        createSchema(c);
        if (demo)
            fillDemo(c);
        c.close();

        // The settings hold what opens the database: only the owner may read them.
        QFile f(iniPath);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw AppError(QStringLiteral("Súbor %1 sa nedá vytvoriť").arg(iniPath));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.close();
        IniFile ini(iniPath);
        ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Heslo"), enciphered);
        ini.writeString(QStringLiteral("Databaza"), QStringLiteral("Kluc"), QString::fromLatin1(keyText));
        ini.writeString(QStringLiteral("Web"), QStringLiteral("Autor"), kDefaultAuthorUrl);
    } catch (...) {
        OPENSSL_cleanse(password.data(), size_t(password.size()));
        QFile::remove(dbPath);
        QFile::remove(iniPath);
        throw;
    }
    OPENSSL_cleanse(password.data(), size_t(password.size()));
}

bool openInstalledDatabase(Connection& c, const QString& folder)
{
    const auto s = readInstallSettings(folder);
    if (!s)
        return false;
    return c.open(QDir(folder).filePath(kDatabaseFile), decodePassword(s->enciphered, s->keyText));
}
