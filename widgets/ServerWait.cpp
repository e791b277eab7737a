#include "widgets/ServerWait.h"

#include "core/store/ServerStore.h"
#include "widgets/Application.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// How often the window looks whether the answer came: the connection's socket already has a
// notifier of the change watcher, and a second one on it would not be told.
constexpr int kPollMs = 20;

} // namespace

TServerWait::TServerWait(std::function<bool()> answered, std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Čakám na server…"), this)),
      btnZrusit(new QPushButton(QStringLiteral("&Zrušiť"), this)), m_answered(std::move(answered)),
      m_cancel(std::move(cancel)), m_poll(new QTimer(this))
{
    setObjectName(QStringLiteral("TServerWait"));
    setWindowTitle(kApplicationTitle);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZrusit);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);
    Label1->setAlignment(Qt::AlignCenter);
    // Wide enough for the caption and for the text shown while it cancels.
    Label1->setMinimumWidth(
        Label1->fontMetrics().horizontalAdvance(QStringLiteral("Ruším príkaz na serveri…")) + 40);
    connect(btnZrusit, &QPushButton::clicked, this, &TServerWait::btnZrusitClick);
    connect(m_poll, &QTimer::timeout, this, &TServerWait::check);
    m_poll->start(kPollMs);
}

void TServerWait::reject()
{
    btnZrusitClick();
}

void TServerWait::btnZrusitClick()
{
    if (!btnZrusit->isEnabled())
        return;
    btnZrusit->setEnabled(false);
    Label1->setText(QStringLiteral("Ruším príkaz na serveri…"));
    m_cancel();
    check();
}

void TServerWait::check()
{
    if (m_answered())
        accept();
}

void installServerWait()
{
    ServerStore::setWaiter([](const std::function<bool()>& answered, const std::function<void()>& cancel) {
        TServerWait wait(answered, cancel, QApplication::activeWindow());
        // The answer may have come while the window was made.
        if (!answered())
            wait.exec();
    });
}
