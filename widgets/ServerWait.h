#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

// The small window a statement shows when the server has not answered it within a second (a
// save waiting for a row that another officer's save holds, a slow network): "Čakám na server…"
// and "Zrušiť", which asks the server to stop the statement. It closes by itself when the answer
// is there, and only then: the statement it stands for must end before the program goes on.
class TServerWait : public QDialog
{
    Q_OBJECT
public:
    TServerWait(std::function<bool()> answered, std::function<void()> cancel, QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* btnZrusit;

    // Esc and the close box cancel, as "Zrušiť" does.
    void reject() override;
    void btnZrusitClick();

private:
    void check();

    std::function<bool()> m_answered;
    std::function<void()> m_cancel;
    QTimer* m_poll;
};

// Makes every server connection of the program wait through TServerWait (ServerStore::setWaiter).
void installServerWait();
