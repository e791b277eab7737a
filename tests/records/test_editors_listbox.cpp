// The paired list box: pairing, the drag-over rule, drops and the change event.
#include "records/ListBoxOnChangeU.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Tests a list box that can be paired with another so that entries are dragged between the two.
// Entries are added with an object made from their text ("A" carries "id-A"), which lets drop()
// prove that text and object move together. The drag rule and the drop are tested by calling
// DragOver() and DragDrop() directly, with pointOn() giving the drop position, so no real mouse
// drag is needed. QSignalSpy counts OnChange to show when a change is reported and when it is not.
void fill(TListBox& list, const QStringList& texts)
{
    list.clear();
    for (const QString& t : texts)
        list.addEntry(t, QStringLiteral("id-") + t);
}

// A point on entry `index`, or below the last entry when index is -1.
QPoint pointOn(const TListBox& list, int index)
{
    if (index >= 0)
        return list.visualItemRect(list.item(index)).center();
    // An empty list has no entry to measure, so an empty rectangle stands in: its bottom is -1,
    // which gives the point (5, 19), inside the list but on no entry.
    const QRect last =
        list.count() > 0 ? list.visualItemRect(list.item(list.count() - 1)) : QRect(0, 0, 10, 0);
    return QPoint(last.left() + 5, last.bottom() + 20);
}

} // namespace

class TestListBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pairing();
    void dragOver_data();
    void dragOver();
    void drop_data();
    void drop();
    void chosenEntry();
    void changeEvent();
};

void TestListBox::pairing()
{
    TListBox a, b, c;
    QVERIFY(!a.DragDropListBox());
    QVERIFY(a.AllowInternalDrag());
    QVERIFY(!a.dragEnabled());
    // Called on one side, yet the checks below expect both lists to know each other and to allow
    // dragging.
    b.setDragDropListBox(&a);
    QCOMPARE(a.DragDropListBox(), &b);
    QCOMPARE(b.DragDropListBox(), &a);
    QVERIFY(a.dragEnabled() && b.dragEnabled());
    QVERIFY(a.acceptDrops() && b.acceptDrops());
    // A new partner releases the old one.
    c.setDragDropListBox(&a);
    QCOMPARE(a.DragDropListBox(), &c);
    // b must let go of a as well; otherwise it would still take a for its partner while a belongs
    // to c.
    QVERIFY(!b.DragDropListBox());
}

void TestListBox::dragOver_data()
{
    QTest::addColumn<bool>("paired");
    // Given by name because the list boxes do not exist until dragOver() creates them.
    QTest::addColumn<QString>("source"); // self, partner, stranger, none
    QTest::addColumn<bool>("internal");
    QTest::addColumn<bool>("toolkit"); // the toolkit's own answer
    QTest::addColumn<bool>("accepted");

    // In the five paired rows the toolkit's answer is the opposite of the expected one, which
    // proves that a paired list ignores it. The two unpaired rows expect it unchanged.
    QTest::newRow("from partner") << true << "partner" << false << false << true;
    QTest::newRow("inside, allowed") << true << "self" << true << false << true;
    QTest::newRow("inside, not allowed") << true << "self" << false << true << false;
    QTest::newRow("from a stranger") << true << "stranger" << true << true << false;
    QTest::newRow("from another program") << true << "none" << true << true << false;
    QTest::newRow("unpaired keeps toolkit yes") << false << "self" << true << true << true;
    QTest::newRow("unpaired keeps toolkit no") << false << "self" << true << false << false;
}

void TestListBox::dragOver()
{
    QFETCH(bool, paired);
    QFETCH(QString, source);
    QFETCH(bool, internal);
    QFETCH(bool, toolkit);
    QFETCH(bool, accepted);
    TListBox list, partner, stranger;
    if (paired)
        list.setDragDropListBox(&partner);
    list.setAllowInternalDrag(internal);
    // "none" becomes a null source, which is how Qt reports a drag that began in another program.
    const QObject* from = source == "self"       ? &list
                          : source == "partner"  ? &partner
                          : source == "stranger" ? &stranger
                                                 : nullptr;
    QCOMPARE(list.DragOver(from, toolkit), accepted);
}

void TestListBox::drop_data()
{
    QTest::addColumn<bool>("inside"); // dragging within the left list
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("chosen"); // chosen entry of the left list, the source
    QTest::addColumn<QStringList>("right");
    QTest::addColumn<int>("on"); // entry of the target under the drop point, -1 below the last
    QTest::addColumn<QStringList>("leftAfter");
    QTest::addColumn<QStringList>("rightAfter");

    const QStringList abcd = {"A", "B", "C", "D"};
    const QStringList xy = {"X", "Y"};
    // B is dropped on Y, entry 1 of the right list, and takes that place: X, B, Y.
    QTest::newRow("on an entry: before it")
        << false << abcd << 1 << xy << 1 << QStringList({"A", "C", "D"}) << QStringList({"X", "B", "Y"});
    QTest::newRow("below the last entry: appended")
        << false << abcd << 3 << xy << -1 << QStringList({"A", "B", "C"}) << QStringList({"X", "Y", "D"});
    QTest::newRow("into an empty list")
        << false << abcd << 0 << QStringList() << -1 << QStringList({"B", "C", "D"}) << QStringList({"A"});
    QTest::newRow("nothing chosen: no change") << false << abcd << -1 << xy << 0 << abcd << xy;
    QTest::newRow("from an empty list: no change")
        << false << QStringList() << -1 << xy << -1 << QStringList() << xy;
    // A goes from 0 onto C at 2. Once A is taken out C moves up to 1, so A at 2 comes after it.
    // Upwards nothing before the target shifts: D dropped on B at 1 comes before it. In both cases
    // the entry ends at the target's old index.
    QTest::newRow("inside, downwards: after the target")
        << true << abcd << 0 << QStringList() << 2 << QStringList({"B", "C", "A", "D"}) << QStringList();
    QTest::newRow("inside, upwards: before the target")
        << true << abcd << 3 << QStringList() << 1 << QStringList({"A", "D", "B", "C"}) << QStringList();
    QTest::newRow("inside, below the last")
        << true << abcd << 1 << QStringList() << -1 << QStringList({"A", "C", "D", "B"}) << QStringList();
    // The order stays the same, but drop() still expects one OnChange and no chosen entry
    // afterwards.
    QTest::newRow("inside, onto itself") << true << abcd << 2 << QStringList() << 2 << abcd << QStringList();
}

void TestListBox::drop()
{
    QFETCH(bool, inside);
    QFETCH(QStringList, left);
    QFETCH(int, chosen);
    QFETCH(QStringList, right);
    QFETCH(int, on);
    QFETCH(QStringList, leftAfter);
    QFETCH(QStringList, rightAfter);
    QWidget window;
    TListBox l(&window), r(&window);
    l.setGeometry(0, 0, 150, 300);
    r.setGeometry(160, 0, 150, 300);
    r.setDragDropListBox(&l);
    // Shown before the points are computed, since they come from the rectangles of laid-out
    // entries.
    window.show();
    fill(l, left);
    fill(r, right);
    l.setItemIndex(chosen);
    TListBox& target = inside ? l : r;
    // Read before the drop, which leaves the source with no chosen entry.
    const QString moved = l.ActiveString();
    // Created after setItemIndex(), which raises OnChange itself; when dragging inside the left
    // list that signal would be counted too.
    QSignalSpy changes(&target, &TListBox::OnChange);

    target.DragDrop(&l, pointOn(target, on));

    QCOMPARE(l.entries(), leftAfter);
    QCOMPARE(r.entries(), rightAfter);
    if (chosen >= 0) {
        // The entry's object travels with it.
        const int at = int(target.entries().indexOf(moved));
        QCOMPARE(target.entryObject(at).toString(), QStringLiteral("id-") + moved);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).value<TListBox*>(), &target);
        // Holds for drags inside one list as well. There the source is also the target, and the
        // count of 1 shows that clearing the choice raised no second OnChange.
        QCOMPARE(l.ItemIndex(), -1);
    } else {
        QCOMPARE(changes.count(), 0);
    }
}

void TestListBox::chosenEntry()
{
    TListBox list;
    fill(list, {"A", "B"});
    QCOMPARE(list.ItemIndex(), -1);
    QCOMPARE(list.ActiveString(), QString());
    QVERIFY(!list.ActiveObject().isValid());
    list.setItemIndex(1);
    QCOMPARE(list.ActiveString(), QStringLiteral("B"));
    QCOMPARE(list.ActiveObject().toString(), QStringLiteral("id-B"));
    // A deletion leaves no entry chosen.
    list.deleteEntry(1);
    QCOMPARE(list.ItemIndex(), -1);
    QCOMPARE(list.ActiveString(), QString());
}

void TestListBox::changeEvent()
{
    TListBox list;
    list.resize(150, 200);
    fill(list, {"A", "B", "C"});
    list.show();
    // The clicks below aim at entry rectangles, so the list has to be on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy changes(&list, &TListBox::OnChange);

    // Choosing from code is reported just like a key or a click.
    list.setItemIndex(0);
    QCOMPARE(changes.count(), 1);
    QTest::keyClick(&list, Qt::Key_Down);
    QCOMPARE(list.ItemIndex(), 1);
    QCOMPARE(changes.count(), 2);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    QCOMPARE(list.ItemIndex(), 2);
    QCOMPARE(changes.count(), 3);
    // Keys and clicks that leave the chosen entry where it is raise nothing.
    QTest::keyClick(&list, Qt::Key_End);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    QCOMPARE(changes.count(), 3);
}

QTEST_MAIN(TestListBox)
#include "test_editors_listbox.moc"
