#pragma once

#include <QListWidget>
#include <QPointer>
#include <QVariant>

// A list box that trades entries with a partner list by drag and drop and tells when its
// chosen entry changes. The chosen entry is the selected one (none after a deletion).
class TListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    // Pairs this list with the partner in both directions and lets both drag.
    void setDragDropListBox(TListBox* partner);
    TListBox* DragDropListBox() const { return m_partner; }
    // Whether entries may be dragged within this list itself (true at creation).
    void setAllowInternalDrag(bool on) { m_allowInternalDrag = on; }
    bool AllowInternalDrag() const { return m_allowInternalDrag; }

    int ItemIndex() const; // -1 when no entry is chosen
    void setItemIndex(int index);
    QString ActiveString() const;  // empty when no entry is chosen
    QVariant ActiveObject() const; // invalid when no entry is chosen

    void addEntry(const QString& text, const QVariant& object = {});
    void insertEntry(int index, const QString& text, const QVariant& object = {});
    // Deletes an entry; no entry is chosen afterwards (the view would otherwise choose a neighbour).
    void deleteEntry(int index);
    QString entryText(int index) const;
    QVariant entryObject(int index) const;
    QStringList entries() const;

    // Whether a drag that started in source may end on this list. Without a partner the
    // toolkit's own answer (accepted) stands.
    bool DragOver(const QObject* source, bool accepted) const;
    // Moves the chosen entry of source to the entry under point (viewport coordinates), or
    // to the end when the point lies below the last entry.
    void DragDrop(TListBox* source, const QPoint& point);

    static const QString kMimeType;

Q_SIGNALS:
    void OnChange(TListBox* sender);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    // Drag over this list: accepted by the partner rules, or left to the toolkit.
    void answerDrag(QDragMoveEvent* e);
    void pairWith(TListBox* partner);

    QPointer<TListBox> m_partner;
    bool m_allowInternalDrag = true;
};
