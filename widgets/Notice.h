#pragma once

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A short-lived notice: centred over the main window, a gradient from white to its colour,
// an icon and one bold line. It does not block, takes no focus and hides after 2000 ms.
class TNotice : public QWidget
{
    Q_OBJECT
public:
    enum Kind { Info, Ok, Error };
    TNotice(Kind kind, QWidget* owner);

    void setMessage(const QString& text) { m_message = text; }
    const QString& message() const { return m_message; }
    void execute();
    QColor colour() const { return m_colour; }

    static constexpr int kDurationMs = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A window system that hands the keyboard to the notice anyway (a window manager that
    // activates it, a compositor that gives it the keys): the keys go on to the window below, so
    // that Up and Down keep moving in the list the user was in, and the window below stays active.
    bool event(QEvent* event) override;

private:
    Kind m_kind;
    QColor m_colour;
    QString m_message;
    QPointer<QWidget> m_owner; // the notices outlive a main window a test deletes
    QTimer m_timer;
};

// The three notices of the main window, shown by any window.
extern TNotice* DlgInfo;
extern TNotice* DlgOK;
extern TNotice* DlgError;

// Creates the three notices centred over owner (the main window; tests pass any widget).
void createNotices(QWidget* owner);

// The main window's notices after a save: "Záznam bol uložený" / "Záznam sa nepodarilo uložiť".
// Without a main window (a tool or a test that made no notices) nothing is shown.
void noticeSaved();
void noticeNotSaved();
// The success notice with a text of its own ("HTML je v schránke").
void noticeDone(const QString& text);
