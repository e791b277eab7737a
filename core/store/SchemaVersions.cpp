#include "core/store/SchemaVersions.h"

#include "core/store/Database.h"
#include "core/store/ServerSchema.h"
#include "core/store/ServerStore.h"
#include "core/util/Error.h"

namespace {

// Step 1: each competition keeps its rule for teams level on points; existing ones get the
// default, which orders them as before.
void addTieRule(Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE SUTAZ ADD COLUMN PORADIE VARCHAR(200) NOT NULL DEFAULT 'skore'"));
}

// Step 2: every record carries a version that each save checks and raises in the same
// statement, so that a save never overwrites what another officer saved since it was loaded.
void addRecordVersions(Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE MUZSTVA ADD COLUMN VERZIA INTEGER NOT NULL DEFAULT 1;"
                             "ALTER TABLE SUTAZ ADD COLUMN VERZIA INTEGER NOT NULL DEFAULT 1;"
                             "ALTER TABLE SUTAZ_MUZSTVA ADD COLUMN VERZIA INTEGER NOT NULL DEFAULT 1;"
                             "ALTER TABLE VYSLEDKY ADD COLUMN VERZIA INTEGER NOT NULL DEFAULT 1"));
}

struct Watched
{
    const char* table;
    const char* record;      // the column that names the record in the history
    const char* competition; // the column of its competition; empty for a team
    QStringList columns;
};

const QList<Watched>& watchedTables()
{
    static const QList<Watched> tables{
        {"MUZSTVA", "ID_MUZSTVO", "", {"ID_MUZSTVO", "NAZOV", "VERZIA"}},
        {"SUTAZ", "ID_SUTAZ", "ID_SUTAZ", {"ID_SUTAZ", "NAZOV", "POCET", "PORADIE", "VERZIA"}},
        {"SUTAZ_MUZSTVA", "ID_MUZSTVO", "ID_SUTAZ", {"ID_SUTAZ", "ID_MUZSTVO", "KOREKCIA", "VERZIA"}},
        {"VYSLEDKY",
         "ID",
         "ID_SUTAZ",
         {"ID", "ID_SUTAZ", "DATUM", "HOME", "AWAY", "HOME_GOAL", "AWAY_GOAL", "KONTUMACIA", "VERZIA"}},
    };
    return tables;
}

// A row's values as the history keeps them: "NAZOV='Lúčky', POCET=10", each value an SQL literal.
QString fileRowText(const Watched& t, const char* row)
{
    QStringList parts;
    for (const QString& column : t.columns)
        parts.append(QStringLiteral("'%1=' || quote(%2.%1)").arg(column, QLatin1String(row)));
    return parts.join(QStringLiteral(" || ', ' || "));
}

// The file's triggers that write the history of one table's rows, with those columns.
void createFileHistoryTriggers(Connection& c, const Watched& t)
{
    struct Event
    {
        const char* name;
        const char* sql;
        const char* row; // whose values name the record
        const char* change;
    };
    static const Event events[] = {
        {"PRIDANIE", "INSERT", "NEW", "pridanie"},
        {"ZMENA", "UPDATE", "NEW", "zmena"},
        {"ZMAZANIE", "DELETE", "OLD", "zmazanie"},
    };
    for (const Event& e : events) {
        const QString row = QLatin1String(e.row);
        const QString table = QLatin1String(t.table);
        const QString competition = *t.competition
                                        ? QStringLiteral("%1.%2").arg(row, QLatin1String(t.competition))
                                        : QStringLiteral("NULL");
        const QString before = qstrcmp(e.sql, "INSERT") == 0 ? QStringLiteral("NULL") : fileRowText(t, "OLD");
        const QString after = qstrcmp(e.sql, "DELETE") == 0 ? QStringLiteral("NULL") : fileRowText(t, "NEW");
        c.execute(
            QStringLiteral("CREATE TRIGGER %1_HISTORIA_%2 AFTER %3 ON %1 FOR EACH ROW BEGIN "
                           "INSERT INTO HISTORIA (KEDY, KTO, TABULKA, ZAZNAM, ID_SUTAZ, ZMENA, STARE, NOVE) "
                           "VALUES (strftime('%Y-%m-%d %H:%M:%S', 'now'), LIGOVKA_KTO(), '%1', %4.%5, %6, "
                           "'%7', %8, %9); END")
                .arg(table, QLatin1String(e.name), QLatin1String(e.sql), row, QLatin1String(t.record),
                     competition, QLatin1String(e.change), before, after));
    }
}

// The server's trigger function that writes the history of a row, running with its owner's rights
// so that an officer may read the history but never write it. Made again (CREATE OR REPLACE) by a
// step whose table names its record by another column.
void createServerHistoryWriter(Connection& c)
{
    c.execute(QStringLiteral(
        "CREATE OR REPLACE FUNCTION HISTORIA_ZAPIS() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$"
        " DECLARE o JSON; n JSON; r JSON; zaznam TEXT; BEGIN"
        "  IF TG_OP <> 'INSERT' THEN o := to_json(OLD); END IF;"
        "  IF TG_OP <> 'DELETE' THEN n := to_json(NEW); END IF;"
        "  r := COALESCE(n, o);"
        "  zaznam := CASE TG_TABLE_NAME WHEN 'vysledky' THEN 'id' WHEN 'sutaz' THEN 'id_sutaz'"
        "   WHEN 'nastavenie' THEN 'id' ELSE 'id_muzstvo' END;"
        "  INSERT INTO HISTORIA (KEDY, KTO, TABULKA, ZAZNAM, ID_SUTAZ, ZMENA, STARE, NOVE) VALUES ("
        "   to_char(statement_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'), session_user,"
        "   upper(TG_TABLE_NAME), (r ->> zaznam)::integer,"
        "   CASE WHEN TG_TABLE_NAME IN ('muzstva', 'nastavenie') THEN NULL ELSE (r ->> 'id_sutaz')::integer "
        "END,"
        "   CASE TG_OP WHEN 'INSERT' THEN 'pridanie' WHEN 'UPDATE' THEN 'zmena' ELSE 'zmazanie' END,"
        "   HISTORIA_RIADOK(o), HISTORIA_RIADOK(n));"
        "  RETURN NULL; END $f$;"
        // A function that runs with its owner's rights finds its tables only where they are.
        "DO $d$ BEGIN"
        " EXECUTE format('ALTER FUNCTION HISTORIA_ZAPIS() SET search_path = %I, pg_temp', "
        "current_schema());"
        " END $d$"));
}

// Step 3: the store itself records every insert, change and delete: when (UTC), who, which
// table and record, the old and the new values. On the server a trigger function running with
// its owner's rights writes them, so that an officer may read the history but never write it.
void addHistory(Connection& c)
{
    // Keys that are never handed out twice, in each store's spelling.
    c.execute(QStringLiteral("CREATE TABLE HISTORIA ("
                             " ID INTEGER %1,"
                             " KEDY VARCHAR(19) NOT NULL,"
                             " KTO VARCHAR(100) NOT NULL,"
                             " TABULKA VARCHAR(30) NOT NULL,"
                             " ZAZNAM INTEGER NOT NULL,"
                             " ID_SUTAZ INTEGER,"
                             " ZMENA VARCHAR(10) NOT NULL,"
                             " STARE TEXT,"
                             " NOVE TEXT);"
                             "CREATE INDEX HISTORIA_ZAZNAM ON HISTORIA (TABULKA, ZAZNAM);"
                             "CREATE INDEX HISTORIA_SUTAZ ON HISTORIA (ID_SUTAZ, ID)")
                  .arg(c.isServer() ? QStringLiteral("GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                    : QStringLiteral("PRIMARY KEY AUTOINCREMENT")));
    if (c.isServer()) {
        c.execute(QStringLiteral(
            "CREATE FUNCTION HISTORIA_RIADOK(r JSON) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $f$"
            " SELECT string_agg(upper(key) || '=' || CASE WHEN json_typeof(value) = 'null' THEN 'NULL'"
            " WHEN json_typeof(value) = 'number' THEN value #>> '{}'"
            " ELSE quote_literal(value #>> '{}') END, ', ' ORDER BY n)"
            " FROM json_each(r) WITH ORDINALITY AS e(key, value, n) $f$;"
            "DO $d$ BEGIN"
            " EXECUTE format('ALTER FUNCTION HISTORIA_RIADOK(JSON) SET search_path = %I, pg_temp',"
            "  current_schema());"
            " END $d$"));
        createServerHistoryWriter(c);
        for (const Watched& t : watchedTables())
            c.execute(QStringLiteral("CREATE TRIGGER %1_HISTORIA AFTER INSERT OR UPDATE OR DELETE ON %1 "
                                     "FOR EACH ROW EXECUTE FUNCTION HISTORIA_ZAPIS()")
                          .arg(QLatin1String(t.table)));
        return;
    }
    for (const Watched& t : watchedTables())
        createFileHistoryTriggers(c, t);
}

// Step 4: rights per competition, enforced by the server itself (ServerSchema.h). A file has one
// user, who may do everything: nothing changes there.
void addRights(Connection& c)
{
    if (c.isServer())
        ServerRights::install(c);
}

// Step 5: the server tells every program copy that listens which record changed, as the change is
// committed (ChangeWatcher.h): one notice for each row of the history, carrying its table, its
// competition, its record and the schema, so that two leagues in one database keep apart. A file
// needs nothing: the other copies see its history grow.
void addChangeNotices(Connection& c)
{
    if (!c.isServer())
        return;
    c.execute(
        QStringLiteral(
            "CREATE FUNCTION HISTORIA_OZNAM() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN"
            " PERFORM pg_notify('%1', NEW.TABULKA || ' ' || COALESCE(NEW.ID_SUTAZ, 0) || ' ' || NEW.ZAZNAM"
            "  || ' ' || TG_TABLE_SCHEMA);"
            " RETURN NULL; END $f$;"
            "CREATE TRIGGER HISTORIA_OZNAM AFTER INSERT ON HISTORIA FOR EACH ROW EXECUTE FUNCTION "
            "HISTORIA_OZNAM()")
            .arg(QLatin1String(kChangeChannel)));
}

// Step 6: the key of each save (SaveKey, RecordVersion.h), written with the record it saved, so
// that a try after a lost answer finds out whether the first one committed. A file cannot lose an
// answer, but both stores keep one schema.
void addSaveKeys(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE ULOZENIA (KLUC VARCHAR(32) PRIMARY KEY, ZAZNAM INTEGER NOT NULL,"
                             " VERZIA INTEGER NOT NULL)"));
    if (c.isServer())
        ServerRights::allowSaveKeys(c);
}

// Step 7: the server keeps its records sound whoever writes them, and no editor may lock a whole
// table (ServerSchema.h). The file's one user writes only through the program, which refuses the
// same things itself: nothing changes there.
void guardRecords(Connection& c)
{
    if (c.isServer())
        ServerRights::guardRecords(c);
}

// The columns later steps added to the watched tables, by the step that added them.
struct AddedColumns
{
    int step;
    const char* table;
    QStringList columns;
};

// The file's history triggers name their columns: once a step adds some, they are made again
// with every column added up to that step. (The server's take every column of the row.)
void remakeFileHistory(Connection& c, int step)
{
    static const QList<AddedColumns> added{
        {8, "SUTAZ", {QStringLiteral("SPORT"), QStringLiteral("BODY")}},
        {8, "VYSLEDKY", {QStringLiteral("ROZHODNUTIE")}},
        {10, "SUTAZ", {QStringLiteral("NAJVIAC_SETOV")}},
        {10, "VYSLEDKY", {QStringLiteral("SETY")}},
        {11,
         "VYSLEDKY",
         {QStringLiteral("ID_FAZA"), QStringLiteral("ID_SKUPINA"), QStringLiteral("ID_DVOJICA"),
          QStringLiteral("HOME_GOAL_PP"), QStringLiteral("AWAY_GOAL_PP"), QStringLiteral("HOME_PK"),
          QStringLiteral("AWAY_PK")}},
    };
    for (Watched t : watchedTables()) {
        const QString table = QLatin1String(t.table);
        bool changed = false;
        for (const AddedColumns& a : added) {
            if (a.step > step || table != QLatin1String(a.table))
                continue;
            t.columns << a.columns;
            changed = changed || a.step == step;
        }
        if (!changed)
            continue;
        c.execute(QStringLiteral("DROP TRIGGER %1_HISTORIA_PRIDANIE; DROP TRIGGER %1_HISTORIA_ZMENA;"
                                 "DROP TRIGGER %1_HISTORIA_ZMAZANIE")
                      .arg(table));
        createFileHistoryTriggers(c, t);
    }
}

// The editors' group role on a server.
QString editorRole(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT SKUPINA FROM ROLY WHERE ROLA = ?"));
    q.setParams({ServerRights::kEditorKey});
    q.open();
    return c.server()->quoteIdentifier(q.asString(QStringLiteral("SKUPINA")));
}

// Step 8: each competition keeps its sport and, when it has them, its own points for each outcome
// ("vyhra=3,remiza=1,prehra=0"; NULL: the sport's own, for football those of the settings file),
// and each match how it was decided: in regulation time (''), after overtime ('pp') or after a
// shootout ('sn'). Every existing competition is football and every match decided in regulation
// time, which scores them as before. On a server the editors who change results change this too.
void addSports(Connection& c)
{
    c.execute(QStringLiteral(
        "ALTER TABLE SUTAZ ADD COLUMN SPORT VARCHAR(20) NOT NULL DEFAULT 'futbal' CHECK (SPORT IN "
        "('futbal', 'futsal', 'hadzana', 'hokej', 'hokejbal', 'florbal', 'volejbal', 'basketbal'));"
        "ALTER TABLE SUTAZ ADD COLUMN BODY VARCHAR(200);"
        "ALTER TABLE VYSLEDKY ADD COLUMN ROZHODNUTIE VARCHAR(2) NOT NULL DEFAULT '' CHECK (ROZHODNUTIE "
        "IN ('', 'pp', 'sn'))"));
    if (!c.isServer()) {
        remakeFileHistory(c, 8);
        return;
    }
    c.execute(QStringLiteral("GRANT UPDATE (ROZHODNUTIE) ON VYSLEDKY TO %1").arg(editorRole(c)));
}

// Step 9: the server keeps the points of football competitions without their own (a file takes
// them from its settings file, Nastavenie.ini): one row that every officer reads and only an admin
// changes, so that no table on a server depends on one computer's file. Its changes are in the
// history and announced like every other record's.
void addServerPoints(Connection& c)
{
    if (!c.isServer())
        return;
    c.execute(QStringLiteral(
        "CREATE TABLE NASTAVENIE (ID INTEGER PRIMARY KEY CHECK (ID = 1), W INTEGER NOT NULL DEFAULT 3,"
        " T INTEGER NOT NULL DEFAULT 1, L INTEGER NOT NULL DEFAULT 0, PLUSMINUS BOOLEAN NOT NULL DEFAULT "
        "true);"
        "INSERT INTO NASTAVENIE (ID) VALUES (1)"));
    createServerHistoryWriter(c);
    c.execute(
        QStringLiteral("CREATE TRIGGER NASTAVENIE_HISTORIA AFTER INSERT OR UPDATE OR DELETE ON NASTAVENIE "
                       "FOR EACH ROW EXECUTE FUNCTION HISTORIA_ZAPIS()"));
    ServerRights::allowServerPoints(c);
}

// Step 10: volleyball. A competition keeps how many sets a match has at most (5, or 3 for the
// best of three), and a match its set scores as the program writes them ("25:19, 21:25, 25:23"),
// empty when nobody entered them; the sets themselves are the goal columns. On a server the
// editors who change results change the set scores too.
void addSets(Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE SUTAZ ADD COLUMN NAJVIAC_SETOV INTEGER NOT NULL DEFAULT 5 CHECK "
                             "(NAJVIAC_SETOV IN (3, 5));"
                             "ALTER TABLE VYSLEDKY ADD COLUMN SETY VARCHAR(200) NOT NULL DEFAULT ''"));
    if (!c.isServer()) {
        remakeFileHistory(c, 10);
        return;
    }
    c.execute(QStringLiteral("GRANT UPDATE (SETY) ON VYSLEDKY TO %1").arg(editorRole(c)));
}

// Step 11: a competition in stages (FAZA): round-robin ('liga'), groups ('skupiny') or knockout
// ('vyradovacia'), in their order, each with its own rule for teams level on points (NULL: the
// competition's) and how its ties are decided (one match or two legs, away goals: 0 none, 1 in
// regulation, 2 after extra time too; best of N games). A group stage has groups (SKUPINA) and
// their teams; a knockout stage ties (DVOJICA) in rounds, each tie's place in its round in
// bracket order, its sides (NULL while unknown, with where they come from) and their seeds; a stage
// that re-seeds (PRESADIT) pairs the best remaining seed with the worst after each round. A match may belong
// to a stage and to a group or a tie of it, and keeps the running score after extra time and the penalties. A
// competition without stages is one round-robin stage holding all its matches, so an older file's tables stay
// as they were. On a server the rights of an editor of a competition cover all its stages: the policies look
// at the competition as those of the matches do.
void addStages(Connection& c)
{
    const QString key = c.isServer() ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                                     : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    const QString competition =
        c.isServer() ? QStringLiteral("INTEGER NOT NULL REFERENCES SUTAZ (ID_SUTAZ) ON DELETE CASCADE")
                     : QStringLiteral("INTEGER NOT NULL");
    c.execute(
        QStringLiteral(
            "CREATE TABLE FAZA (ID_FAZA %1, ID_SUTAZ %2, NAZOV VARCHAR(50) NOT NULL,"
            " DRUH VARCHAR(12) NOT NULL DEFAULT 'liga' CHECK (DRUH IN ('liga', 'skupiny', 'vyradovacia')),"
            " PORADIE_FAZY INTEGER NOT NULL DEFAULT 1, PORADIE VARCHAR(200),"
            " ZAPASY INTEGER NOT NULL DEFAULT 1 CHECK (ZAPASY IN (1, 2)),"
            " VONKU INTEGER NOT NULL DEFAULT 0 CHECK (VONKU IN (0, 1, 2)),"
            " NAJVIAC INTEGER NOT NULL DEFAULT 1 CHECK (NAJVIAC >= 1 AND NAJVIAC <= 15),"
            " DOMA VARCHAR(50), PRESADIT INTEGER NOT NULL DEFAULT 0, VERZIA INTEGER NOT NULL DEFAULT 1);"
            "CREATE INDEX FAZA_SUTAZ ON FAZA (ID_SUTAZ, PORADIE_FAZY);"
            "CREATE TABLE SKUPINA (ID_SKUPINA %1, ID_SUTAZ %2, ID_FAZA INTEGER NOT NULL,"
            " NAZOV VARCHAR(20) NOT NULL, VERZIA INTEGER NOT NULL DEFAULT 1);"
            "CREATE INDEX SKUPINA_FAZA ON SKUPINA (ID_FAZA);"
            "CREATE TABLE SKUPINA_MUZSTVA (ID_SKUPINA INTEGER NOT NULL, ID_SUTAZ %2,"
            " ID_FAZA INTEGER NOT NULL, ID_MUZSTVO INTEGER NOT NULL, PRIMARY KEY (ID_SKUPINA, ID_MUZSTVO));"
            "CREATE INDEX SKUPINA_MUZSTVA_FAZA ON SKUPINA_MUZSTVA (ID_FAZA);"
            "CREATE TABLE DVOJICA (ID_DVOJICA %1, ID_SUTAZ %2, ID_FAZA INTEGER NOT NULL,"
            " KOLO INTEGER NOT NULL DEFAULT 1, PORADIE INTEGER NOT NULL DEFAULT 0, NAZOV VARCHAR(20),"
            " PRVE INTEGER, DRUHE INTEGER, PRVE_ZDROJ VARCHAR(50), DRUHE_ZDROJ VARCHAR(50),"
            " VOLNO INTEGER NOT NULL DEFAULT 0, PRVE_NASADENIE INTEGER, DRUHE_NASADENIE INTEGER,"
            " VERZIA INTEGER NOT NULL DEFAULT 1);"
            "CREATE INDEX DVOJICA_FAZA ON DVOJICA (ID_FAZA, KOLO, PORADIE);"
            "ALTER TABLE VYSLEDKY ADD COLUMN ID_FAZA INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN ID_SKUPINA INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN ID_DVOJICA INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN HOME_GOAL_PP INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN AWAY_GOAL_PP INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN HOME_PK INTEGER;"
            "ALTER TABLE VYSLEDKY ADD COLUMN AWAY_PK INTEGER;"
            "CREATE INDEX VYSLEDKY_FAZA ON VYSLEDKY (ID_FAZA, DATUM, ID);"
            "CREATE INDEX VYSLEDKY_DVOJICA ON VYSLEDKY (ID_DVOJICA)")
            .arg(key, competition));
    if (!c.isServer()) {
        // The file keeps no declared references: a deleted competition takes its stages along here.
        c.execute(QStringLiteral("CREATE TRIGGER SUTAZ_FAZY_ZMAZANIE AFTER DELETE ON SUTAZ BEGIN"
                                 " DELETE FROM FAZA WHERE ID_SUTAZ = OLD.ID_SUTAZ; DELETE FROM SKUPINA WHERE "
                                 "ID_SUTAZ = OLD.ID_SUTAZ;"
                                 " DELETE FROM SKUPINA_MUZSTVA WHERE ID_SUTAZ = OLD.ID_SUTAZ;"
                                 " DELETE FROM DVOJICA WHERE ID_SUTAZ = OLD.ID_SUTAZ; END"));
        remakeFileHistory(c, 11);
        return;
    }
    ServerRights::allowStages(c);
}

// Whether the database has the version table: each store keeps its own catalogue.
bool hasVersionTable(Connection& c)
{
    Query q(c);
    q.setSql(c.isServer()
                 ? QStringLiteral("SELECT COUNT(*) AS N FROM information_schema.tables "
                                  "WHERE table_schema = current_schema() AND table_name = 'verzia'")
                 : QStringLiteral(
                       "SELECT COUNT(*) AS N FROM sqlite_master WHERE type = 'table' AND name = 'VERZIA'"));
    q.open();
    return q.asInteger(QStringLiteral("N")) > 0;
}

void writeVersion(Connection& c, int version)
{
    c.execute(QStringLiteral("UPDATE VERZIA SET CISLO = ?"), {version});
}

// Runs the steps after `from`; the version table must exist.
void applyStepsAfter(Connection& c, int from)
{
    for (const SchemaStep& step : schemaSteps()) {
        if (step.version <= from)
            continue;
        step.apply(c);
        writeVersion(c, step.version);
    }
}

void createVersionTable(Connection& c)
{
    c.execute(QStringLiteral("CREATE TABLE VERZIA (CISLO INTEGER NOT NULL);"
                             "INSERT INTO VERZIA (CISLO) VALUES (0)"));
}

} // namespace

const std::vector<SchemaStep>& schemaSteps()
{
    static const std::vector<SchemaStep> steps{
        {1, "SUTAZ.PORADIE: the rule for teams level on points", addTieRule},
        {2, "VERZIA in every record: a save checks the version it loaded", addRecordVersions},
        {3, "HISTORIA: who changed which record when, written by the store's triggers", addHistory},
        {4, "ROLY, PRAVA: group roles, grants and row-level security per competition (server only)",
         addRights},
        {5, "HISTORIA_OZNAM: the server announces every change to the copies that listen (server only)",
         addChangeNotices},
        {6, "ULOZENIA: the key of each save, so that a retry after a lost answer never saves twice",
         addSaveKeys},
        {7,
         "CHECKs and reference triggers on VYSLEDKY, SUTAZ_MUZSTVA, names without invisible characters; "
         "editors delete matches through "
         "ZMAZ_ZAPAS, without a right that locks a table (server only)",
         guardRecords},
        {8,
         "SUTAZ.SPORT, SUTAZ.BODY, VYSLEDKY.ROZHODNUTIE: the sport and points of a competition, how a "
         "match was decided",
         addSports},
        {9,
         "NASTAVENIE: the points of football competitions without their own, kept on the server (server "
         "only)",
         addServerPoints},
        {10, "SUTAZ.NAJVIAC_SETOV, VYSLEDKY.SETY: volleyball's best of five or three, a match's set scores",
         addSets},
        {11,
         "FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA; VYSLEDKY.ID_FAZA, ID_SKUPINA, ID_DVOJICA, the score after "
         "extra time and the penalties: the stages of a competition, their groups and ties",
         addStages},
    };
    return steps;
}

int currentSchemaVersion()
{
    return schemaSteps().empty() ? 0 : schemaSteps().back().version;
}

int schemaVersion(Connection& c)
{
    if (!hasVersionTable(c))
        return 0;
    Query q(c);
    q.setSql(QStringLiteral("SELECT MAX(CISLO) AS CISLO FROM VERZIA"));
    q.open();
    return int(q.asInteger(QStringLiteral("CISLO")));
}

void applyAllSchemaSteps(Connection& c)
{
    createVersionTable(c);
    applyStepsAfter(c, 0);
}

void upgradeSchema(Connection& c)
{
    int version = 0;
    try {
        version = schemaVersion(c);
        if (version < currentSchemaVersion()) {
            Transaction t(c);
            // Another copy may have upgraded the file while this one waited for the write lock.
            version = schemaVersion(c);
            if (version <= currentSchemaVersion()) {
                if (!hasVersionTable(c))
                    createVersionTable(c);
                applyStepsAfter(c, version);
                t.commit();
            }
        }
    } catch (const AppError& e) {
        throw AppError(
            QStringLiteral("Databázu sa nepodarilo upraviť pre túto verziu programu: %1").arg(e.message()));
    }
    if (version > currentSchemaVersion())
        throw AppError(
            QStringLiteral("Databázu upravila novšia verzia Ligovky (verzia databázy %1, tento program "
                           "pozná najviac verziu %2). Otvorte ju novšou Ligovkou.")
                .arg(version)
                .arg(currentSchemaVersion()));
}
