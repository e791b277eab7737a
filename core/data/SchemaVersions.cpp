#include "core/data/SchemaVersions.h"

#include "core/data/Database.h"
#include "core/data/Error.h"

namespace {

// Step 1: each competition keeps its rule for teams level on points; existing ones get the
// default, which orders them as before.
void addTieRule(Connection& c)
{
    c.execute(QStringLiteral("ALTER TABLE SUTAZ ADD COLUMN PORADIE VARCHAR(200) NOT NULL DEFAULT 'skore'"));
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

QString upgradeSchema(Connection& c)
{
    const auto newer = [](int version) {
        return QStringLiteral("Databázu upravila novšia verzia Ligovky (verzia databázy %1, tento program "
                              "pozná najviac verziu %2). Otvorte ju novšou Ligovkou.")
            .arg(version)
            .arg(currentSchemaVersion());
    };
    try {
        int version = schemaVersion(c);
        if (version > currentSchemaVersion())
            return newer(version);
        if (version == currentSchemaVersion())
            return {};
        Transaction t(c);
        // Another copy may have upgraded the file while this one waited for the write lock.
        version = schemaVersion(c);
        if (version > currentSchemaVersion())
            return newer(version);
        if (!hasVersionTable(c))
            createVersionTable(c);
        applyStepsAfter(c, version);
        t.commit();
        return {};
    } catch (const AppError& e) {
        return QStringLiteral("Databázu sa nepodarilo upraviť pre túto verziu programu: %1").arg(e.message());
    }
}
