// Another officer saves a record while an editor has it open: the question each editor asks and
// what each answer leaves stored and shown; "História" of a match.
#include "core/records/Rights.h"
#include "core/store/Database.h"
#include "core/util/DateFormats.h"
#include "records/EditorFields.h"
#include "records/UHistoria.h"
#include "records/UOprKorekcia.h"
#include "records/UPriOprMuzstvo.h"
#include "records/UPriOprSutaz.h"
#include "records/UPriOprZapas.h"
#include "tests/common/EditorFixture.h"
#include "tests/common/ModalDialog.h"
#include "widgets/Edits.h"
#include "widgets/MessageBox.h"
#include "widgets/Shared.h"
#include "widgets/Udm.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Row ids of the records that makeLeague() stores, kept so that the tests can open, change and
// delete them by key.
struct League
{
    qint64 zilina, kosice, slavia, liga, match;
};

// Two members of a competition with one match, and a team of no competition.
League makeLeague()
{
    // The match is stored as 1 : 0 between Žilina and Košice. Slávia is in neither the competition
    // nor the match, so the team case can delete it with a single DELETE and leave nothing that
    // refers to it.
    League l;
    l.zilina = TestFolder::insertTeam(QStringLiteral("Žilina"));
    l.kosice = TestFolder::insertTeam(QStringLiteral("Košice"));
    l.slavia = TestFolder::insertTeam(QStringLiteral("Slávia"));
    l.liga = TestFolder::insertCompetition(QStringLiteral("Liga"), {l.zilina, l.kosice});
    l.match = TestFolder::insertMatch(l.liga, QStringLiteral("2024-03-09"), l.zilina, l.kosice, 1, 0);
    ActiveCompetitionId = int(l.liga);
    return l;
}

// One editor open on one stored record, and the one value of it that the tests type and change.
struct Subject
{
    // The functions below hold their own shared pointer to the same window, so it lives as long as
    // any of them does. The window holds nothing of the Subject, so there is no cycle and it goes
    // with the last copy.
    std::shared_ptr<QDialog> window;
    std::function<void(const QString&)> type;
    std::function<QString()> shown;
    std::function<void()> save;
    std::function<QString(const QString&)> words; // the record in the question's words
    QString table;
    QString column;
    QString where; // the record's key condition
    QVariantList key;
    std::function<void()> remove; // deletes the record as another officer's list would

    QString stored() const
    {
        // Table, column and condition are put into the text because SQL cannot bind names; only
        // the key is bound. The result is text, so goals, corrections and names can all be
        // compared with the values of the test table.
        return EditorFixture::scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(column, table, where),
                                     key)
            .toString();
    }
    // Another officer's save: the value and the version, as any save of the program does.
    void changeElsewhere(const QString& value) const
    {
        // The new value comes before the key because its placeholder stands first, in SET. For a
        // correction the bound list is value, ID_SUTAZ, ID_MUZSTVO.
        TestFolder::exec(
            QStringLiteral("UPDATE %1 SET %2 = ?, VERZIA = VERZIA + 1 WHERE %3").arg(table, column, where),
            QVariantList{value} + key);
    }
};

// Opens the list on the record, points the globals at it, then creates and shows the matching
// editor. A name other than "match", "team" or "competition" gets the correction editor, so a
// misspelt name does not fail here.
Subject openEditor(const QString& which, const League& l)
{
    Subject s;
    IsNewRecord = false;
    // Cleared for each editor, because conflict() later reads it to learn whether this window
    // reported a save; a value left from an earlier row would spoil that check.
    RecordSaved = false;
    if (which == QLatin1String("match")) {
        EditorFixture::openList(matchesList(l.liga), QStringLiteral("ID"), l.match);
        CurrentRecordId = QString::number(l.match);
        auto w = std::make_shared<TfPriOprZapas>();
        s.window = w;
        s.type = [w](const QString& v) { w->PB1->setText(v); };
        s.shown = [w] { return w->PB1->text(); };
        s.save = [w] { w->BitBtn1Click(); };
        // The away goals stay at the 0 from makeLeague(), so typing 3 reads "3 : 0" and another
        // officer's 7 reads "7 : 0".
        s.words = [](const QString& v) { return v + QStringLiteral(" : 0"); };
        s.table = QStringLiteral("VYSLEDKY");
        s.column = QStringLiteral("HOME_GOAL");
        s.where = QStringLiteral("ID = ?");
        s.key = {l.match};
        s.remove = [id = l.match] {
            TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = ?"), {id});
        };
    } else if (which == QLatin1String("team")) {
        EditorFixture::openList(teamsList(), QStringLiteral("ID_MUZSTVO"), l.slavia);
        CurrentRecordId = QString::number(l.slavia);
        auto w = std::make_shared<TfPriOprMuzstvo>();
        s.window = w;
        s.type = [w](const QString& v) { w->adpEdit1->setText(v); };
        s.shown = [w] { return w->adpEdit1->text(); };
        s.save = [w] { w->btnUlozClick(); };
        s.words = [](const QString& v) { return v; };
        s.table = QStringLiteral("MUZSTVA");
        s.column = QStringLiteral("NAZOV");
        s.where = QStringLiteral("ID_MUZSTVO = ?");
        s.key = {l.slavia};
        s.remove = [id = l.slavia] {
            TestFolder::exec(QStringLiteral("DELETE FROM MUZSTVA WHERE ID_MUZSTVO = ?"), {id});
        };
    } else if (which == QLatin1String("competition")) {
        EditorFixture::openList(competitionsList(), QStringLiteral("ID_SUTAZ"), l.liga);
        CurrentRecordId = QString::number(l.liga);
        auto w = std::make_shared<TfPriOprSutaz>();
        s.window = w;
        s.type = [w](const QString& v) { w->adpEdit1->setText(v); };
        s.shown = [w] { return w->adpEdit1->text(); };
        s.save = [w] { w->btnUlozClick(); };
        // The question also gives the number of member teams. It stays at two, since neither the
        // test nor the other officer touches anything but the name.
        s.words = [](const QString& v) { return v + QStringLiteral(" (2 mužstvá)"); };
        s.table = QStringLiteral("SUTAZ");
        s.column = QStringLiteral("NAZOV");
        s.where = QStringLiteral("ID_SUTAZ = ?");
        s.key = {l.liga};
        s.remove = [id = l.liga] {
            // Matches and memberships go before the competition itself, so at no moment does one
            // of them point at a competition that is gone.
            for (const char* table : {"VYSLEDKY", "SUTAZ_MUZSTVA", "SUTAZ"})
                TestFolder::exec(
                    QStringLiteral("DELETE FROM %1 WHERE ID_SUTAZ = ?").arg(QLatin1String(table)), {id});
        };
    } else {
        EditorFixture::openList(correctionsList(l.liga), QStringLiteral("ID_MUZSTVO"), l.kosice);
        CurrentRecordId = QString::number(l.kosice);
        auto w = std::make_shared<TfKorekcia>();
        s.window = w;
        s.type = [w](const QString& v) { w->JvSpinEdit1->setValue(v.toInt()); };
        s.shown = [w] { return QString::number(w->JvSpinEdit1->value()); };
        s.save = [w] { w->btnUlozClick(); };
        s.words = [](const QString& v) { return v; };
        s.table = QStringLiteral("SUTAZ_MUZSTVA");
        s.column = QStringLiteral("KOREKCIA");
        s.where = QStringLiteral("ID_SUTAZ = ? AND ID_MUZSTVO = ?");
        // The order must follow the placeholders in the condition: competition first, then team. A
        // correction belongs to the pair, so neither id alone finds it.
        s.key = {l.liga, l.kosice};
        // The key is copied when the lambda is made, so it has to be filled in above. Capturing
        // the local Subject by reference would leave a dangling reference once it is returned.
        s.remove = [key = s.key] {
            TestFolder::exec(
                QStringLiteral("DELETE FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ = ? AND ID_MUZSTVO = ?"), key);
        };
    }
    // Showing comes last because the editor depends on the globals set above; historyOfAMatch()
    // likewise sets them before show(), though it creates its window earlier.
    s.window->show();
    return s;
}

// Texts come in the order the box lists its buttons and keep their "&". conflict() compares the
// whole list, so a missing, extra or moved button fails the test.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts << b->text();
    return texts;
}

// Gives null when no button has exactly this text, "&" included. conflict() calls it only after
// the button list has been compared, so an answer in the test table must be one of the buttons
// expected for its row.
QAbstractButton* button(QMessageBox* box, const QString& text)
{
    for (QAbstractButton* b : box->buttons())
        if (b->text() == text)
            return b;
    return nullptr;
}

// The history's who and when made to look like a federation's officers at work, for the
// pictures only: one name and one UTC time ("yyyy-MM-dd HH:mm:ss") for each change, oldest first.
void officersForPictures(const QString& table, qint64 record,
                         const QList<std::pair<QString, QString>>& changes)
{
    Query q(dm->ADOConnection1);
    q.setSql(QStringLiteral("SELECT ID FROM HISTORIA WHERE TABULKA = ? AND ZAZNAM = ? ORDER BY ID"));
    q.setParams({table, record});
    q.open();
    // The ids are gathered before anything is updated, so no history row changes while the query
    // is walking over them.
    QList<qint64> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.asInteger(QStringLiteral("ID"));
    // Pairs by position and stops at the shorter list: with three history rows and two names, the
    // newest row keeps its real officer and time.
    for (qsizetype i = 0; i < ids.size() && i < changes.size(); ++i)
        TestFolder::exec(QStringLiteral("UPDATE HISTORIA SET KTO = ?, KEDY = ? WHERE ID = ?"),
                         {changes.at(i).first, changes.at(i).second, ids.at(i)});
}

// The "&" marks the shortcut letter and is part of the button's text, so these must match the
// editors' captions character for character.
const QString kOverwrite = QStringLiteral("&Prepísať");
const QString kReload = QStringLiteral("&Načítať znova");
const QString kBack = QStringLiteral("&Späť");
const QString kClose = QStringLiteral("&Zavrieť");

} // namespace

// QtTest runs conflict() once for each row of conflict_data(), which it finds by the "_data"
// ending, and historyOfAMatch() once.
class TestEditorConflicts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void conflict_data();
    void conflict();
    void historyOfAMatch();
};

// Crosses four editors with seven situations, 28 rows in all. The values streamed into a row must
// follow the order of the columns here.
void TestEditorConflicts::conflict_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("other"); // another officer's save meanwhile
    QTest::addColumn<QString>("third"); // and one more while the question is open
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("deleted");
    // Typed, other and third values differ within each editor, so the value found afterwards tells
    // whose save won. The competition's typed name contains "%1" on purpose: a text built by
    // chained arg() calls would replace it with the next argument.
    const struct
    {
        const char* editor;
        const char* typed;
        const char* other;
        const char* third;
    } editors[] = {
        {"match", "3", "7", "9"},
        {"team", "Slávia Nová", "Slávia Stará", "Slávia Tretia"},
        {"competition", "Liga %1 A", "Liga B", "Liga C"},
        {"correction", "3", "5", "8"},
    };
    for (const auto& e : editors) {
        // The row tag joins editor and situation, as in "match: Prepísať"; conflict() compares
        // with that very tag to choose the row for the picture, so renaming it there means
        // renaming it here.
        const auto row = [&](const char* what) -> QTestData& {
            return QTest::addRow("%s: %s", e.editor, what);
        };
        row("Prepísať") << e.editor << e.typed << e.other << "" << kOverwrite << true << false;
        row("Načítať znova") << e.editor << e.typed << e.other << "" << kReload << true << false;
        row("Esc is Späť") << e.editor << e.typed << e.other << "" << kBack << true << false;
        row("a third save between") << e.editor << e.typed << e.other << e.third << kOverwrite << true
                                    << false;
        // The answer is Späť because a reader is not offered Prepísať; the list of buttons is what
        // this row is really about.
        row("not allowed to overwrite") << e.editor << e.typed << e.other << "" << kBack << false << false;
        row("deleted, Zavrieť") << e.editor << e.typed << ""
                                << "" << kClose << true << true;
        row("deleted, Späť") << e.editor << e.typed << ""
                             << "" << kBack << true << true;
    }
}

void TestEditorConflicts::conflict()
{
    QFETCH(QString, editor);
    QFETCH(QString, typed);
    QFETCH(QString, other);
    QFETCH(QString, third);
    QFETCH(QString, answer);
    QFETCH(bool, allowed);
    QFETCH(bool, deleted);
    EditorFixture f;
    const League l = makeLeague();
    // Rights are lowered before the editor is created, so it works under them from the start.
    if (!allowed)
        dm->Prava = Rights{Role::Reader, true, {}};
    Subject s = openEditor(editor, l);
    const QString loaded = s.shown();
    s.type(typed);
    // The other officer acts only after the editor has loaded and something is typed, so the
    // window still holds the older version when it saves.
    if (deleted)
        s.remove();
    else
        s.changeElsewhere(other);
    // Pictures are taken only when the variable names a folder, the tests do not run on a server,
    // and for a single row, so ordinary runs keep the real history.
    const QString screenshots = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
    const bool picture = !screenshots.isEmpty() && !TestFolder::onServer() &&
                         QByteArray(QTest::currentDataTag()) == "match: Prepísať";
    // The match has two history rows by now: its insert goes to jana and the other officer's
    // change to peter, which is why the question is then expected to name peter.
    if (picture)
        officersForPictures(s.table, s.key.first().toLongLong(),
                            {{QStringLiteral("jana"), QStringLiteral("2026-09-12 16:05:00")},
                             {QStringLiteral("peter"), QStringLiteral("2026-09-13 07:42:00")}});

    const QString who =
        QRegularExpression::escape(picture ? QStringLiteral("peter") : dm->ADOConnection1.userName());
    QStringList expected;
    QString text;
    // Names and values are escaped because they go into a pattern: the parentheses in "Liga B (2
    // mužstvá)" would otherwise be read as a group. All arguments go into one arg() call, which
    // leaves the "%1" in the typed name alone. The time is matched only as digits, so neither the
    // clock nor the time zone matters.
    if (deleted) {
        expected = {kClose, kBack};
        text = QStringLiteral("^Záznam medzitým zmazal\\(a\\) %1 o \\d\\d:\\d\\d\\. Vaše údaje: %2\\.$")
                   .arg(who, QRegularExpression::escape(s.words(typed)));
    } else {
        expected = allowed ? QStringList{kOverwrite, kReload, kBack} : QStringList{kReload, kBack};
        text = QStringLiteral(
                   "^Záznam medzitým zmenil\\(a\\) %1 o \\d\\d:\\d\\d\\. Vaše údaje: %2, uložené: %3\\.$")
                   .arg(who, QRegularExpression::escape(s.words(typed)),
                        QRegularExpression::escape(s.words(other)));
    }
    // The fixture's closing of unanswered boxes waits until this one has been answered.
    f.unansweredBox.stop();
    // A failed check inside the lambda leaves only the lambda, so the test itself has to stop when
    // driveModal() returns false.
    if (!driveModal<QMessageBox>(s.save, [&](QMessageBox* box) {
            QVERIFY2(QRegularExpression(text).match(box->text()).hasMatch(), qPrintable(box->text()));
            QCOMPARE(buttonTexts(box), expected);
            // Späť is the default, so pressing Enter without reading neither overwrites the other
            // save nor throws away what was typed.
            QCOMPARE(box->defaultButton()->text(), kBack);
            if (picture)
                QVERIFY(box->grab().save(screenshots + QStringLiteral("/konflikt.png")));
            if (!third.isEmpty())
                s.changeElsewhere(third);
            // Started before the answer, because the save goes on as soon as the box closes and
            // may ask a second time before driveModal() returns; the fixture then closes that
            // second box.
            f.unansweredBox.start();
            if (answer == kBack)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                button(box, answer)->click();
        }))
        return;

    // A third save while the question was open is asked about again (the test leaves that
    // question unanswered, which keeps everything typed), never overwritten.
    const QString last = !third.isEmpty() ? third : other;
    // Neither Zavrieť nor Späť may bring a deleted record back.
    if (deleted) {
        QCOMPARE(EditorFixture::scalar(
                     QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(s.table, s.where), s.key)
                     .toInt(),
                 0);
    } else {
        // For the match this means 3 after Prepísať, 7 after Načítať znova or Späť, and 9 when a
        // third save came in between.
        QCOMPARE(s.stored(), answer == kOverwrite && third.isEmpty() ? typed : last);
    }
    QCOMPARE(MessageBox::count(), third.isEmpty() ? 1 : 2);
    // The second question must show the newest stored value, "9 : 0" for the match, and not the 7
    // of the first question.
    if (!third.isEmpty())
        QVERIFY2(MessageBox::lastText().contains(s.words(third)), qPrintable(MessageBox::lastText()));
    const bool closes = answer == kClose || (answer == kOverwrite && third.isEmpty());
    QCOMPARE(s.window->isVisible(), !closes);
    // Zavrieť on a deleted record counts as saved too, although nothing was written.
    QCOMPARE(RecordSaved, closes);
    if (closes)
        return;
    QCOMPARE(s.shown(), answer == kReload ? other : typed);
    // Guards against an editor that falls back to what it first loaded: the match must show 7 or 3
    // here, never the old 1.
    QVERIFY(s.shown() != loaded);
    if (answer != kReload)
        return;
    // What was loaded again is the version a save now names: it goes through without a question.
    s.type(typed);
    s.save();
    QCOMPARE(MessageBox::count(), 1);
    QCOMPARE(s.stored(), typed);
    QVERIFY(!s.window->isVisible());
}

// "História" lists a match's insert and change, newest first, and its delete once it is gone; a
// record not yet saved has none to show. The team and competition editors have the button too.
void TestEditorConflicts::historyOfAMatch()
{
    EditorFixture f;
    const League l = makeLeague();
    {
        // The block destroys the first editor before the next one is opened; its save supplies the
        // change from 1 to 3 that the history must list.
        Subject s = openEditor(QStringLiteral("match"), l);
        s.type(QStringLiteral("3"));
        s.save();
        QVERIFY(!s.window->isVisible());
    }
    TfPriOprZapas w;
    EditorFixture::openList(matchesList(l.liga), QStringLiteral("ID"), l.match);
    CurrentRecordId = QString::number(l.match);
    IsNewRecord = false;
    w.show();
    // The Alt+H shortcut sent below reaches the button only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(w.btnHistoria->isEnabled());
    QCOMPARE(w.btnHistoria->text(), QStringLiteral("&História"));
    const QString who = dm->ADOConnection1.userName();
    const QRegularExpression when(QStringLiteral("^\\d{1,2}\\. \\d{1,2}\\. 20\\d\\d \\d\\d:\\d\\d$"));
    // Leaves out column 0, the time, because it differs from run to run; its form is checked
    // separately against the pattern above.
    const auto rows = [](TfHistoria* h) {
        QStringList out;
        for (int i = 0; i < h->LV1->rowCount(); ++i)
            out << QStringLiteral("%1|%2|%3")
                       .arg(h->LV1->item(i, 1)->text(), h->LV1->item(i, 2)->text(),
                            h->LV1->item(i, 3)->text());
        return out;
    };
    // Teams and the competition by their names, the day as the user writes it.
    const QString added = QStringLiteral("%1|pridanie|zápas č.: %2, súťaž: Liga, dátum: %3, domáci: Žilina, "
                                         "hostia: Košice, góly domácich: 1, góly hostí: 0, kontumácia: nie")
                              .arg(who, QString::number(l.match), ShortDateText(QDate(2024, 3, 9)));
    // A change lists only the values that differ, while an insert lists them all.
    const QString changed = QStringLiteral("%1|zmena|góly domácich: 1 → 3").arg(who);
    if (!driveModal<TfHistoria>(
            [&] { QTest::keyClick(&w, Qt::Key_H, Qt::AltModifier); },
            [&](TfHistoria* h) {
                QCOMPARE(h->windowTitle(), QStringLiteral("História"));
                QCOMPARE(h->Label1->text(),
                         QStringLiteral("Zápas Žilina – Košice, %1").arg(ShortDateText(QDate(2024, 3, 9))));
                QCOMPARE(rows(h), (QStringList{changed, added}));
                QVERIFY(when.match(h->LV1->item(0, 0)->text()).hasMatch());
                QVERIFY(!h->Label2->isVisibleTo(h));
                QTest::keyClick(h, Qt::Key_Escape);
                QVERIFY(!h->isVisible());
            }))
        return;

    w.hide();

    TestFolder::exec(QStringLiteral("DELETE FROM VYSLEDKY WHERE ID = ?"), {l.match});
    TfHistoria gone(QStringLiteral("VYSLEDKY"), l.match, QStringLiteral("Zápas"));
    const QStringList afterDelete = rows(&gone);
    // Insert, change and delete. The delete comes first and carries the values the match had at
    // the end, hence 3 home goals and not the original 1.
    QCOMPARE(afterDelete.size(), 3);
    QVERIFY2(afterDelete.first().startsWith(QStringLiteral("%1|zmazanie|zápas č.: %2").arg(who).arg(l.match)),
             qPrintable(afterDelete.first()));
    QVERIFY(afterDelete.first().contains(QStringLiteral("góly domácich: 3")));

    // Nothing to show for a record that is not saved yet; a stored team and competition have it.
    IsNewRecord = true;
    // The same window is shown again, so the button's state must be worked out at each showing and
    // not once at creation. openEditor() sets IsNewRecord back to false for the loop below.
    w.show();
    QVERIFY(!w.btnHistoria->isEnabled());
    w.hide();
    for (const QString& editor : {QStringLiteral("team"), QStringLiteral("competition")}) {
        Subject s = openEditor(editor, l);
        // Subject knows its window only as a QDialog, so the button is found by its object name,
        // which both editors must keep.
        QVERIFY2(s.window->findChild<QPushButton*>(QStringLiteral("btnHistoria"))->isEnabled(),
                 qPrintable(editor));
    }

    // The picture: one match through a season's officers.
    if (const QString docs = qEnvironmentVariable("LIGOVKA_SCREENSHOTS");
        !docs.isEmpty() && !TestFolder::onServer()) {
        // Stored without a score, as a match still to be played; the two updates then enter 2 : 1
        // and correct it to 2 : 2. That gives three history rows for the three officers below.
        const qint64 match = TestFolder::insertMatch(l.liga, QStringLiteral("2026-09-12"), l.kosice, l.zilina,
                                                     QVariant(), QVariant());
        TestFolder::exec(
            QStringLiteral("UPDATE VYSLEDKY SET HOME_GOAL = 2, AWAY_GOAL = 1, VERZIA = VERZIA + 1 "
                           "WHERE ID = ?"),
            {match});
        TestFolder::exec(
            QStringLiteral("UPDATE VYSLEDKY SET AWAY_GOAL = 2, VERZIA = VERZIA + 1 WHERE ID = ?"), {match});
        officersForPictures(QStringLiteral("VYSLEDKY"), match,
                            {{QStringLiteral("sekretar"), QStringLiteral("2026-07-20 09:14:00")},
                             {QStringLiteral("jana"), QStringLiteral("2026-09-12 16:05:00")},
                             {QStringLiteral("peter"), QStringLiteral("2026-09-13 07:42:00")}});
        // The heading is written by hand, so its teams and date must be kept in step with the
        // match inserted above.
        TfHistoria h(QStringLiteral("VYSLEDKY"), match, QStringLiteral("Zápas Košice – Žilina, 12. 9. 2026"));
        h.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h));
        // One line for a short change, two for the insert's every value.
        QTRY_VERIFY(h.LV1->rowHeight(0) < h.LV1->rowHeight(2));
        QVERIFY(h.grab().save(docs + QStringLiteral("/historia-zapasu.png")));
    }
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditorConflicts)
#include "test_editors_conflict.moc"
