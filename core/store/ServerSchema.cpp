#include "core/store/ServerSchema.h"

#include "core/store/Database.h"

#include <QCryptographicHash>

namespace {

// The names of the league's three group roles on the cluster.
struct GroupNames
{
    QString admin, editor, reader;
};

// Names for the group roles of the database (and schema) this connection works in. Role names
// are the whole cluster's: they carry the database's name, and the schema's outside "public".
GroupNames newGroupNames(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT current_database() AS D, current_schema() AS S"));
    q.open();
    QString base = q.asString(QStringLiteral("D"));
    const QString schema = q.asString(QStringLiteral("S"));
    if (schema != QLatin1String("public"))
        base += QLatin1Char('_') + schema;
    const auto fits = [](const QString& b) {
        return QStringLiteral("ligovka_%1_spravca").arg(b).toUtf8().size() <= ServerRights::kMaxRoleName;
    };
    if (!fits(base)) {
        // A long name is cut, and a piece of its digest keeps two cut names apart.
        const QString digest = QString::fromLatin1(
            QCryptographicHash::hash(base.toUtf8(), QCryptographicHash::Sha256).toHex().left(8));
        QString cut = base;
        while (!cut.isEmpty() && (!fits(cut + QLatin1Char('_') + digest) || cut.back().isHighSurrogate()))
            cut.chop(1);
        base = cut + QLatin1Char('_') + digest;
    }
    return {QStringLiteral("ligovka_%1_spravca").arg(base), QStringLiteral("ligovka_%1_editor").arg(base),
            QStringLiteral("ligovka_%1_citatel").arg(base)};
}

QString quoted(Connection& c, const QString& name)
{
    return c.server()->quoteIdentifier(name);
}

// "Policy" expressions are bound to the tables when they are made: a table of the same name
// made later elsewhere on the search path (a temporary one) cannot stand in for PRAVA.
QString ownCompetition(const QString& table)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM PRAVA P WHERE P.POUZIVATEL = current_user "
                          "AND (P.ID_SUTAZ IS NULL OR P.ID_SUTAZ = %1.ID_SUTAZ))")
        .arg(table);
}

// The name of the league's group role kept under `key` in ROLY.
QString groupRole(Connection& c, const QString& key)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT SKUPINA FROM ROLY WHERE ROLA = ?"));
    q.setParams({key});
    q.open();
    return q.asString(QStringLiteral("SKUPINA"));
}

} // namespace

namespace ServerRights {

void install(Connection& c)
{
    const GroupNames g = newGroupNames(c);
    // PRAVA names the competitions each editor changes; a row without one stands for every
    // competition. ROLY keeps the names of the league's group roles.
    c.execute(QStringLiteral(
        "CREATE TABLE ROLY (ROLA VARCHAR(10) PRIMARY KEY, SKUPINA VARCHAR(63) NOT NULL UNIQUE);"
        "CREATE TABLE PRAVA (POUZIVATEL VARCHAR(63) NOT NULL,"
        " ID_SUTAZ INTEGER REFERENCES SUTAZ (ID_SUTAZ) ON DELETE CASCADE);"
        "CREATE UNIQUE INDEX PRAVA_KLUC ON PRAVA (POUZIVATEL, COALESCE(ID_SUTAZ, 0))"));
    c.execute(QStringLiteral("INSERT INTO ROLY (ROLA, SKUPINA) VALUES (?, ?), (?, ?), (?, ?)"),
              {kAdminKey, g.admin, kEditorKey, g.editor, kReaderKey, g.reader});
    for (const QString& name : {g.admin, g.editor, g.reader}) {
        if (!loginExists(c, name)) {
            c.execute(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(quoted(c, name)));
            continue;
        }
        // Left by an earlier database of the same name: its members had rights there, not here.
        Query q(c);
        q.setSql(QStringLiteral("SELECT m.rolname::text AS CLEN FROM pg_auth_members a "
                                "JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member "
                                "WHERE r.rolname = ?"));
        q.setParams({name});
        q.open();
        QStringList members;
        for (; !q.eof(); q.next())
            members.append(q.asString(QStringLiteral("CLEN")));
        q.close();
        for (const QString& member : std::as_const(members))
            c.execute(QStringLiteral("REVOKE %1 FROM %2").arg(quoted(c, name), quoted(c, member)));
    }
    Query schema(c);
    schema.setSql(QStringLiteral("SELECT current_schema() AS S"));
    schema.open();
    const QString admin = quoted(c, g.admin);
    const QString editor = quoted(c, g.editor);
    const QString reader = quoted(c, g.reader);
    // A reader reads everything; an editor adds teams and changes the matches and deductions that
    // the policies below let through, never which competition a match or membership belongs to;
    // an admin changes every record. Nobody but the owner writes the history: its trigger
    // function runs with the owner's rights.
    c.execute(
        QStringLiteral(
            "GRANT USAGE ON SCHEMA %4 TO %3;"
            "GRANT SELECT ON MUZSTVA, SUTAZ, SUTAZ_MUZSTVA, VYSLEDKY, HISTORIA, VERZIA, ROLY, PRAVA TO %3;"
            "GRANT %3 TO %2; GRANT %2 TO %1;"
            "GRANT INSERT ON MUZSTVA TO %2;"
            "GRANT INSERT, DELETE ON VYSLEDKY TO %2;"
            "GRANT UPDATE (DATUM, HOME, AWAY, HOME_GOAL, AWAY_GOAL, KONTUMACIA, VERZIA) ON VYSLEDKY TO %2;"
            "GRANT UPDATE (KOREKCIA, VERZIA) ON SUTAZ_MUZSTVA TO %2;"
            "GRANT INSERT, UPDATE, DELETE ON MUZSTVA, SUTAZ, SUTAZ_MUZSTVA, VYSLEDKY TO %1")
            .arg(admin, editor, reader, quoted(c, schema.asString(QStringLiteral("S")))));
    schema.close();
    // The new key of an insert is read from its table's counter.
    struct Counter
    {
        const char* table;
        const char* key;
        const QString& to;
    };
    for (const Counter& k : {Counter{"muzstva", "id_muzstvo", editor}, Counter{"vysledky", "id", editor},
                             Counter{"sutaz", "id_sutaz", admin}}) {
        Query q(c);
        q.setSql(QStringLiteral("SELECT pg_get_serial_sequence(?, ?) AS S"));
        q.setParams({QLatin1String(k.table), QLatin1String(k.key)});
        q.open();
        // The server's own quoted, qualified name of the sequence.
        c.execute(QStringLiteral("GRANT USAGE, SELECT ON SEQUENCE %1 TO %2")
                      .arg(q.asString(QStringLiteral("S")), k.to));
    }
    // An editor's change must land in a competition granted to him. An UPDATE that the policy
    // refuses fails loudly (the competition column is not his to change, so the new row tells
    // the old one's competition); a DELETE of a foreign row finds nothing to delete.
    c.execute(QStringLiteral(
                  "ALTER TABLE VYSLEDKY ENABLE ROW LEVEL SECURITY;"
                  "CREATE POLICY CITANIE ON VYSLEDKY FOR SELECT USING (true);"
                  "CREATE POLICY SPRAVCA ON VYSLEDKY TO %1 USING (true) WITH CHECK (true);"
                  "CREATE POLICY EDITOR_PRIDANIE ON VYSLEDKY FOR INSERT TO %2 WITH CHECK (%3);"
                  "CREATE POLICY EDITOR_ZMENA ON VYSLEDKY FOR UPDATE TO %2 USING (true) WITH CHECK (%3);"
                  "CREATE POLICY EDITOR_ZMAZANIE ON VYSLEDKY FOR DELETE TO %2 USING (%3);"
                  "ALTER TABLE SUTAZ_MUZSTVA ENABLE ROW LEVEL SECURITY;"
                  "CREATE POLICY CITANIE ON SUTAZ_MUZSTVA FOR SELECT USING (true);"
                  "CREATE POLICY SPRAVCA ON SUTAZ_MUZSTVA TO %1 USING (true) WITH CHECK (true);"
                  "CREATE POLICY EDITOR_ZMENA ON SUTAZ_MUZSTVA FOR UPDATE TO %2 USING (true) WITH CHECK (%4);"
                  "ALTER TABLE PRAVA ENABLE ROW LEVEL SECURITY;"
                  "CREATE POLICY VLASTNE ON PRAVA FOR SELECT USING (POUZIVATEL = current_user);"
                  "CREATE POLICY SPRAVCA ON PRAVA FOR SELECT TO %1 USING (true)")
                  .arg(admin, editor, ownCompetition(QStringLiteral("VYSLEDKY")),
                       ownCompetition(QStringLiteral("SUTAZ_MUZSTVA"))));
}

void allowSaveKeys(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT SKUPINA FROM ROLY WHERE ROLA = ?"));
    q.setParams({kEditorKey});
    q.open();
    const QString editor = q.asString(QStringLiteral("SKUPINA"));
    q.close();
    // An editor saves, and so does an admin through the editor's group. Each login sees and
    // completes only the keys of its own saves: nobody can make another's retry believe that a
    // save of his committed.
    c.execute(QStringLiteral("ALTER TABLE ULOZENIA ADD COLUMN KTO NAME NOT NULL DEFAULT current_user;"
                             "ALTER TABLE ULOZENIA ENABLE ROW LEVEL SECURITY;"
                             "CREATE POLICY VLASTNE ON ULOZENIA USING (KTO = current_user)"
                             " WITH CHECK (KTO = current_user);"
                             "GRANT SELECT, INSERT, UPDATE (ZAZNAM) ON ULOZENIA TO %1")
                  .arg(quoted(c, editor)));
}

void allowServerPoints(Connection& c)
{
    // Every officer reads the points (the reader's group is in the editor's and the admin's); only
    // an admin changes them, and nobody adds or deletes the one row.
    c.execute(QStringLiteral("GRANT SELECT ON NASTAVENIE TO %1; GRANT UPDATE (W, T, L, PLUSMINUS) ON "
                             "NASTAVENIE TO %2")
                  .arg(quoted(c, groupRole(c, kReaderKey)), quoted(c, groupRole(c, kAdminKey))));
}

void allowStages(Connection& c)
{
    const QString admin = quoted(c, groupRole(c, kAdminKey));
    const QString editor = quoted(c, groupRole(c, kEditorKey));
    const QString reader = quoted(c, groupRole(c, kReaderKey));
    // Everybody reads the stages; an editor of a competition makes and changes its stages, groups
    // and ties (a winner takes its place in the next round as his result is saved), never moving
    // one to another competition; an admin changes them all.
    QString sql =
        QStringLiteral(
            "GRANT SELECT ON FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA TO %3;"
            "GRANT INSERT, UPDATE, DELETE ON FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA TO %1;"
            "GRANT INSERT, DELETE ON FAZA, SKUPINA, SKUPINA_MUZSTVA, DVOJICA TO %2;"
            "GRANT UPDATE (NAZOV, DRUH, PORADIE_FAZY, PORADIE, ZAPASY, VONKU, NAJVIAC, DOMA, PRESADIT, "
            "VERZIA)"
            " ON FAZA TO %2;"
            "GRANT UPDATE (NAZOV, VERZIA) ON SKUPINA TO %2;"
            "GRANT UPDATE (KOLO, PORADIE, NAZOV, PRVE, DRUHE, PRVE_ZDROJ, DRUHE_ZDROJ, VOLNO, "
            "PRVE_NASADENIE, DRUHE_NASADENIE, VERZIA)"
            " ON DVOJICA TO %2;"
            "GRANT UPDATE (ID_FAZA, ID_SKUPINA, ID_DVOJICA, HOME_GOAL_PP, AWAY_GOAL_PP, HOME_PK, AWAY_PK)"
            " ON VYSLEDKY TO %2;")
            .arg(admin, editor, reader);
    for (const char* table : {"FAZA", "SKUPINA", "SKUPINA_MUZSTVA", "DVOJICA"}) {
        const QString t = QLatin1String(table);
        sql += QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY;"
                              "CREATE POLICY CITANIE ON %1 FOR SELECT USING (true);"
                              "CREATE POLICY SPRAVCA ON %1 TO %2 USING (true) WITH CHECK (true);"
                              "CREATE POLICY EDITOR_PRIDANIE ON %1 FOR INSERT TO %3 WITH CHECK (%4);"
                              "CREATE POLICY EDITOR_ZMENA ON %1 FOR UPDATE TO %3 USING (%4) WITH CHECK (%4);"
                              "CREATE POLICY EDITOR_ZMAZANIE ON %1 FOR DELETE TO %3 USING (%4);")
                   .arg(t, admin, editor, ownCompetition(t));
    }
    c.execute(sql);
    for (const auto& [table, column] : {std::pair{"faza", "id_faza"}, std::pair{"skupina", "id_skupina"},
                                        std::pair{"dvojica", "id_dvojica"}}) {
        Query q(c);
        q.setSql(QStringLiteral("SELECT pg_get_serial_sequence(?, ?) AS S"));
        q.setParams({QLatin1String(table), QLatin1String(column)});
        q.open();
        c.execute(QStringLiteral("GRANT USAGE, SELECT ON SEQUENCE %1 TO %2")
                      .arg(q.asString(QStringLiteral("S")), editor));
    }
}

void guardRecords(Connection& c)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT ROLA, SKUPINA FROM ROLY WHERE ROLA IN (?, ?) ORDER BY ROLA"));
    q.setParams({kAdminKey, kEditorKey});
    q.open();
    QString admin, editor;
    for (; !q.eof(); q.next())
        (q.asString(QStringLiteral("ROLA")) == kAdminKey ? admin : editor) =
            q.asString(QStringLiteral("SKUPINA"));
    q.close();
    ServerStore& s = *c.server();
    // Rows kept from before stay as they are (NOT VALID): an upgrade must not fail on a record an
    // officer cannot see as wrong, and a row changed later is checked whole. A kept row that
    // breaks a rule is refused only when someone saves it, with the rule it breaks.
    c.execute(QStringLiteral(
        "ALTER TABLE VYSLEDKY ADD CONSTRAINT VYSLEDKY_DVE_MUZSTVA CHECK (HOME <> AWAY) NOT VALID;"
        "ALTER TABLE VYSLEDKY ADD CONSTRAINT VYSLEDKY_GOLY CHECK (HOME_GOAL >= 0 AND AWAY_GOAL >= 0) NOT "
        "VALID"));
    // A name with a control or an invisible character (a soft hyphen, a zero-width space, a
    // direction mark) looks like another name and is not: the program keeps them out of what it
    // writes, and the server out of what an officer's client writes. Not the owner's: an old
    // file he uploads may hold such a name from an earlier release, as it may hold nameless
    // matches above.
    const QString invisible = QStringLiteral(
        "[\\x01-\\x1f\\x7f-\\x9f\\u00ad\\u061c\\u180e\\u200b-\\u200f\\u2028-\\u202e\\u2060-\\u2064"
        "\\u206a-\\u206f\\ufeff\\ufff9-\\ufffb]");
    c.execute(
        QStringLiteral(
            "CREATE FUNCTION NAZOV_KONTROLA() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$ BEGIN"
            " IF pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = TG_RELID), 'USAGE')"
            " THEN RETURN NEW; END IF;"
            " IF (TG_OP = 'INSERT' OR NEW.NAZOV IS DISTINCT FROM OLD.NAZOV) AND NEW.NAZOV ~ '%1' THEN"
            "  RAISE EXCEPTION 'invisible character in a name' USING ERRCODE = 'check_violation',"
            "  CONSTRAINT = TG_TABLE_NAME || '_nazov_znaky'; END IF;"
            " RETURN NEW; END $f$;"
            "REVOKE ALL ON FUNCTION NAZOV_KONTROLA() FROM PUBLIC;"
            "CREATE TRIGGER MUZSTVA_NAZOV BEFORE INSERT OR UPDATE ON MUZSTVA FOR EACH ROW EXECUTE FUNCTION "
            "NAZOV_KONTROLA();"
            "CREATE TRIGGER SUTAZ_NAZOV BEFORE INSERT OR UPDATE ON SUTAZ FOR EACH ROW EXECUTE FUNCTION "
            "NAZOV_KONTROLA();"
            "DO $d$ BEGIN"
            " EXECUTE format('ALTER FUNCTION NAZOV_KONTROLA() SET search_path = %I, pg_temp', "
            "current_schema());"
            " END $d$")
            .arg(invisible));
    // A declared reference would refuse what the program allows: an admin deletes a team whose
    // old matches stay nameless, and an old file uploaded by the owner may hold such rows. So a
    // trigger checks what an officer writes: a new row, or a changed reference, must name a
    // record that is there, held against a concurrent delete (FOR KEY SHARE, as a reference
    // would). It runs with the owner's rights so that the lock needs no right of the officer's.
    c.execute(QStringLiteral(
        "CREATE FUNCTION ODKAZY_KONTROLA() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS $f$ BEGIN"
        " IF pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = TG_RELID), 'USAGE') THEN"
        "  RETURN NEW; END IF;"
        " IF (TG_OP = 'INSERT' OR NEW.ID_SUTAZ IS DISTINCT FROM OLD.ID_SUTAZ) AND NOT EXISTS"
        "  (SELECT 1 FROM SUTAZ WHERE ID_SUTAZ = NEW.ID_SUTAZ FOR KEY SHARE) THEN"
        "  RAISE EXCEPTION 'no such competition' USING ERRCODE = 'foreign_key_violation',"
        "  CONSTRAINT = 'odkaz_sutaz'; END IF;"
        " IF TG_TABLE_NAME = 'vysledky' THEN"
        "  IF ((TG_OP = 'INSERT' OR NEW.HOME IS DISTINCT FROM OLD.HOME) AND NEW.HOME IS NOT NULL AND NOT "
        "EXISTS"
        "   (SELECT 1 FROM MUZSTVA WHERE ID_MUZSTVO = NEW.HOME FOR KEY SHARE))"
        "   OR ((TG_OP = 'INSERT' OR NEW.AWAY IS DISTINCT FROM OLD.AWAY) AND NEW.AWAY IS NOT NULL AND NOT "
        "EXISTS"
        "   (SELECT 1 FROM MUZSTVA WHERE ID_MUZSTVO = NEW.AWAY FOR KEY SHARE)) THEN"
        "   RAISE EXCEPTION 'no such team' USING ERRCODE = 'foreign_key_violation', CONSTRAINT = "
        "'odkaz_muzstvo';"
        "  END IF;"
        " ELSIF (TG_OP = 'INSERT' OR NEW.ID_MUZSTVO IS DISTINCT FROM OLD.ID_MUZSTVO) AND NOT EXISTS"
        "  (SELECT 1 FROM MUZSTVA WHERE ID_MUZSTVO = NEW.ID_MUZSTVO FOR KEY SHARE) THEN"
        "  RAISE EXCEPTION 'no such team' USING ERRCODE = 'foreign_key_violation', CONSTRAINT = "
        "'odkaz_muzstvo';"
        " END IF;"
        " RETURN NEW; END $f$;"
        "CREATE TRIGGER VYSLEDKY_ODKAZY BEFORE INSERT OR UPDATE ON VYSLEDKY FOR EACH ROW EXECUTE FUNCTION "
        "ODKAZY_KONTROLA();"
        "CREATE TRIGGER SUTAZ_MUZSTVA_ODKAZY BEFORE INSERT OR UPDATE ON SUTAZ_MUZSTVA FOR EACH ROW EXECUTE "
        "FUNCTION ODKAZY_KONTROLA()"));
    // An editor deletes a match of his competitions only, as the policy EDITOR_ZMAZANIE let him;
    // an admin and the owner any match. The history's trigger names the login (session_user).
    c.execute(
        QStringLiteral(
            "CREATE FUNCTION %1(zapas INTEGER, verzia_nacitana INTEGER) RETURNS INTEGER LANGUAGE plpgsql "
            "SECURITY DEFINER AS $f$ DECLARE n INTEGER; BEGIN"
            " DELETE FROM VYSLEDKY v WHERE v.ID = zapas AND v.VERZIA = verzia_nacitana AND ("
            "  pg_has_role(session_user, (SELECT relowner FROM pg_class WHERE oid = 'vysledky'::regclass),"
            "   'USAGE')"
            "  OR pg_has_role(session_user, %2, 'USAGE')"
            "  OR (pg_has_role(session_user, %3, 'USAGE') AND EXISTS (SELECT 1 FROM PRAVA P"
            "   WHERE P.POUZIVATEL = session_user AND (P.ID_SUTAZ IS NULL OR P.ID_SUTAZ = v.ID_SUTAZ))));"
            " GET DIAGNOSTICS n = ROW_COUNT; RETURN n; END $f$;"
            "REVOKE ALL ON FUNCTION %1(INTEGER, INTEGER) FROM PUBLIC;"
            "REVOKE ALL ON FUNCTION ODKAZY_KONTROLA() FROM PUBLIC;"
            "GRANT EXECUTE ON FUNCTION %1(INTEGER, INTEGER) TO %4;"
            "REVOKE DELETE ON VYSLEDKY FROM %4;"
            // Functions that run with the owner's rights find their tables only where they are.
            "DO $d$ BEGIN"
            " EXECUTE format('ALTER FUNCTION %1(INTEGER, INTEGER) SET search_path = %I, pg_temp', "
            "current_schema());"
            " EXECUTE format('ALTER FUNCTION ODKAZY_KONTROLA() SET search_path = %I, pg_temp', "
            "current_schema());"
            " END $d$")
            .arg(QLatin1String(kDeleteMatch), s.quoteLiteral(admin), s.quoteLiteral(editor),
                 quoted(c, editor)));
}

bool loginExists(Connection& c, const QString& user)
{
    Query q(c);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM pg_roles WHERE rolname = ?"));
    q.setParams({user});
    q.open();
    return q.asInteger(QStringLiteral("N")) > 0;
}

} // namespace ServerRights
