// The league table's columns as every output takes them, and a row's counts by outcome, on
// plain data.
#include "core/table/TableColumns.h"

#include <QtTest>

namespace {

QStringList headings(const TableColumns& columns)
{
    QStringList h;
    for (const TableColumn& c : columns)
        h.append(c.heading);
    return h;
}

// Three teams: 7 beats 8 at home and 9 away and draws with 9 at home; 7 has a deduction.
Standings playedTable()
{
    Standings t;
    t.muzstva.resize(3);
    for (int i = 0; i < 3; ++i)
        t.muzstva[i].id_muzstvo = 7 + i;
    t.muzstva[0].nazov = QStringLiteral("Prvý");
    t.muzstva[0].korekcia = 2;
    const auto result = [](qint64 home, qint64 away) {
        return MatchResult{home, away, Decided::Regulation, {}};
    };
    t.applyMatch(7, 8, result(4, 1), kOverall);
    t.applyMatch(9, 7, result(0, 2), kOverall);
    t.applyMatch(7, 9, result(1, 1), kOverall);
    return t;
}

} // namespace

class TestTableColumns : public QObject
{
    Q_OBJECT

private slots:
    void football_data()
    {
        QTest::addColumn<bool>("plusMinus");
        QTest::newRow("with +/-") << true;
        QTest::newRow("without +/-") << false;
    }

    // The columns of the grid, the preview and the PDF, and the export's, which splits the
    // score; a team's record has the same ones from the matches to the points either way.
    void football()
    {
        QFETCH(bool, plusMinus);
        Scoring s;
        s.PlusMinus = plusMinus;
        const TableColumns columns = tableColumns(s);
        QStringList expected{"", "MUŽSTVO", "ZÁPASY", "VÝHRY", "REMÍZY", "PREHRY", "SKÓRE", "BODY"};
        if (plusMinus)
            expected.append(QStringLiteral("+/-"));
        QCOMPARE(headings(columns), expected);
        QStringList exported;
        for (const TableColumn& c : columns)
            exported.append(c.exportHeadings);
        QStringList expectedExport{"Poradie", "Mužstvo",       "Zápasy",        "Výhry", "Remízy",
                                   "Prehry",  "Strelené góly", "Obdržané góly", "Body"};
        if (plusMinus)
            expectedExport.append(QStringLiteral("+/-"));
        QCOMPARE(exported, expectedExport);
        QCOMPARE(headings(recordColumns(columns)),
                 (QStringList{"ZÁPASY", "VÝHRY", "REMÍZY", "PREHRY", "SKÓRE", "BODY"}));
    }

    // Each count goes to its outcome and each column reads its own: in the texts and in the
    // export's values, one under each of its headings.
    void rowByOutcome()
    {
        const Standings t = playedTable();
        const Tmuzstva& r = t.muzstva.at(0);
        QCOMPARE((QList<int>{r.zapasy, r.wins(), r.draws(), r.losses()}), (QList<int>{3, 2, 1, 0}));
        QCOMPARE(r.count(RowOutcome::Win) + r.count(RowOutcome::Draw) + r.count(RowOutcome::Loss), r.zapasy);
        const Tmuzstva& second = t.muzstva.at(1);
        QCOMPARE((QList<int>{second.wins(), second.draws(), second.losses()}), (QList<int>{0, 0, 1}));

        QStringList texts;
        QHash<QString, QVariant> values;
        for (const TableColumn& c : tableColumns(t.scoring)) {
            texts.append(c.text(r, kOverall, QStringLiteral("5.–6")));
            const QVariantList v = c.values(r, kOverall, 5);
            QCOMPARE(v.size(), c.exportHeadings.size());
            for (int i = 0; i < v.size(); ++i)
                values.insert(c.exportHeadings.at(i), v.at(i));
        }
        QCOMPARE(texts, (QStringList{"5.–6", "Prvý", "3", "2", "1", "0", "7 : 2", "5", "1"}));
        QCOMPARE(values.value(QStringLiteral("Poradie")).toInt(), 5);
        QCOMPARE(values.value(QStringLiteral("Výhry")).toInt(), 2);
        QCOMPARE(values.value(QStringLiteral("Remízy")).toInt(), 1);
        QCOMPARE(values.value(QStringLiteral("Prehry")).toInt(), 0);
        QCOMPARE(values.value(QStringLiteral("Strelené góly")).toInt(), 7);
        QCOMPARE(values.value(QStringLiteral("Obdržané góly")).toInt(), 2);
        QCOMPARE(values.value(QStringLiteral("Body")).toLongLong(), 5);
        // Home and away views show the points without the deduction.
        const TableColumn points = tableColumns(t.scoring).at(7);
        QCOMPARE(points.text(r, kHome, QString()), QStringLiteral("7"));

        Standings cleared = t;
        cleared.vycisti();
        QCOMPARE((QList<int>{cleared.muzstva.at(0).wins(), cleared.muzstva.at(0).draws(),
                             cleared.muzstva.at(0).losses()}),
                 (QList<int>{0, 0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestTableColumns)
#include "test_table_columns.moc"
