// The tool's answer when a server wants a password that neither the setting nor ~/.pgpass gives:
// asked on the terminal, as psql asks, and never shown, logged or kept.
#include "core/store/Database.h"
#include "tools/Admin.h"

#include <QByteArray>
#include <openssl/crypto.h>

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// One line from the terminal with echo off; false when it ends first or cannot be read.
bool readHidden(int tty, QByteArray& line)
{
    termios saved{};
    const bool quiet = ::tcgetattr(tty, &saved) == 0;
    if (quiet) {
        termios off = saved;
        off.c_lflag &= ~tcflag_t(ECHO);
        off.c_lflag |= tcflag_t(ECHONL);
        ::tcsetattr(tty, TCSAFLUSH, &off);
    }
    bool ended = false;
    for (;;) {
        char c = 0;
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        if (c == '\n')
            break;
        line.append(c);
    }
    if (quiet)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    while (line.endsWith('\r'))
        line.chop(1);
    return !ended;
}

void say(int tty, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(tty, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += n;
    }
}

// Three passwords refused in a row end the attempt, as psql's callers expect of a login.
constexpr int kMaxRefused = 3;

bool askOnTerminal(const QString& server, const QString& why, ServerLogin& login)
{
    static int refused = 0;
    refused = why.isEmpty() ? 0 : refused + 1;
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return false;
    if (!why.isEmpty())
        say(tty, why + QLatin1Char('\n'));
    if (refused >= kMaxRefused) {
        ::close(tty);
        return false;
    }
    say(tty, login.user.isEmpty()
                 ? QStringLiteral("Heslo na serveri %1: ").arg(server)
                 : QStringLiteral("Heslo používateľa %1 na serveri %2: ").arg(login.user, server));
    QByteArray typed;
    const bool read = readHidden(tty, typed);
    ::close(tty);
    if (!read || typed.isEmpty()) {
        OPENSSL_cleanse(typed.data(), size_t(typed.size()));
        return false;
    }
    login.password = typed;
    OPENSSL_cleanse(typed.data(), size_t(typed.size()));
    return true;
}

} // namespace

void askServerPasswordOnTerminal()
{
    // Only someone at a terminal is asked: a script's standard input is its data, and a command
    // run without a terminal ends with the reason instead of waiting.
    if (::isatty(STDIN_FILENO) == 1)
        Connection::setLoginPrompt(askOnTerminal);
}
