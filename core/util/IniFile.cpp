/*
 * Keeps the settings as a list of raw lines and searches them afresh on each call, so there is no
 * index that an edit could put out of step. The constructor or fromText fills the lines through
 * parse, and the value readers reach them through findSection and findKey. The typed writers end
 * in writeString, which changes the lines and has save write the whole text again. A read error is
 * kept rather than thrown by the constructor, and save throws it when a write is tried.
 */
#include "core/util/IniFile.h"

#include "core/util/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expects a line already trimmed. "[a] ; note" is no header, since it does not end with "]".
bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

// Cuts at the first "=", so "a = b=c" has the key "a". A line without "=" gives an empty name.
QString keyOf(const QString& line)
{
    const int eq = int(line.indexOf(QLatin1Char('=')));
    return eq < 0 ? QString() : line.left(eq).trimmed();
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    // Opened without blocking and kept only when it is a regular file: a FIFO in its place
    // would hang the program at the first read.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) // a missing file reads as empty
            m_readError = errno == EACCES || errno == EPERM
                              ? QStringLiteral("Súbor nastavení %1 sa nedá prečítať: chýba právo na čítanie.")
                                    .arg(m_path)
                              : QStringLiteral("Súbor nastavení %1 sa nedá prečítať.").arg(m_path);
        return;
    }
    struct stat st
    {
    };
    // Checks the open descriptor, not the path, so the file examined is the very one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_readError =
            QStringLiteral(
                "%1 nie je obyčajný súbor, ale napríklad rúra alebo zariadenie; program ho nepoužije.")
                .arg(m_path);
        return;
    }
    QFile f;
    // Once this open succeeds, f owns the descriptor and closes it; on failure it is closed here
    // by hand.
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_readError = QStringLiteral("Súbor nastavení %1 sa nedá prečítať.").arg(m_path);
        return;
    }
    const QByteArray data = f.readAll();
    // readAll returns what it got even when it fails midway. Without this check a shortened text
    // would be parsed, and the next write would drop the rest of the file.
    if (f.error() != QFileDevice::NoError) {
        m_readError = QStringLiteral("Súbor nastavení %1 sa nedá prečítať.").arg(m_path);
        return;
    }
    parse(data);
}

IniFile IniFile::fromText(const QByteArray& utf8)
{
    IniFile ini;
    ini.parse(utf8);
    return ini;
}

QByteArray IniFile::text() const
{
    QByteArray data;
    for (const QString& l : m_lines)
        data += (l + m_eol).toUtf8();
    return data;
}

void IniFile::parse(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    // One "\r\n" anywhere sets the line end for the whole file: "a\r\nb\n" is written back as
    // "a\r\nb\r\n".
    if (text.contains(QLatin1String("\r\n")))
        m_eol = QStringLiteral("\r\n");
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    m_lines = text.split(lineEnd);
    // A final line end leaves an empty last piece: "a=1\n" splits into "a=1" and "". Dropping that
    // one piece keeps text() from adding a blank line at every save.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

// The first matching header wins when a section is repeated. Spaces inside the brackets are
// ignored, so "[ Main ]" is found as "main".
int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (isSectionLine(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Searches from the line after the header up to the next header, and the first of duplicate keys
// wins. The test for "=" matters for an empty key, which would otherwise match any line without
// "=".
int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines.at(i).trimmed();
        if (isSectionLine(t))
            break;
        if (t.startsWith(QLatin1Char(';')))
            continue;
        if (keyOf(m_lines.at(i)).compare(key, Qt::CaseInsensitive) == 0 && t.contains(QLatin1Char('=')))
            return i;
    }
    return -1;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

// A key with nothing after its "=" gives an empty text, not def; def is for a missing section or
// key.
QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return def;
    const QString& line = m_lines.at(k);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

// Leaves out untouched when it returns false.
bool IniFile::parseInteger(const QString& text, int& out)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // toLongLong would take a sign here, so "0x-1" is refused before it is called.
        const QString digits = t.mid(2);
        if (digits.isEmpty() || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            return false;
        v = digits.toLongLong(&ok, 16);
        // Hexadecimal reads as the 32 bits it spells, as 0xFFFFFFFF is -1.
        if (ok && v <= 0xFFFFFFFFLL) {
            out = static_cast<int>(static_cast<quint32>(v));
            return true;
        }
        return false;
    }
    v = t.toLongLong(&ok, 10);
    // Decimal must fit an int as it stands: 2147483648 is refused, while 0x80000000 is taken and
    // gives -2147483648.
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = int(v);
    return true;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    int v = 0;
    // A missing key comes back as a null text, which does not parse, so it takes the same way to
    // def as a malformed value.
    return parseInteger(readString(section, key, QString()), v) ? v : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

// Each condition mirrors the reader: names are compared trimmed, a key ends at its first "=", a
// line opening with ";" is skipped, and one opening with "[" could pass for a header.
bool IniFile::writableName(const QString& section, const QString& key)
{
    const auto breaksLine = [](const QString& t) {
        return t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r'));
    };
    return !section.isEmpty() && section == section.trimmed() && !breaksLine(section) && !key.isEmpty() &&
           key == key.trimmed() && !breaksLine(key) && !key.contains(QLatin1Char('=')) &&
           !key.startsWith(QLatin1Char(';')) && !key.startsWith(QLatin1Char('['));
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (!writableName(section, key))
        throw AppError(QStringLiteral("Kľúč „%1“ sekcie „%2“ sa nedá zapísať.").arg(key, section));
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
        throw AppError(QStringLiteral("Hodnota kľúča „%1“ nesmie obsahovať koniec riadku.").arg(key));
    // Kept for the rollback below, because the lines are changed before the save that may fail.
    const QStringList before = m_lines;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        s = int(m_lines.size()) - 1;
    }
    const QString line = key + QLatin1Char('=') + value;
    const int k = findKey(s, key);
    if (k >= 0) {
        // The whole line is replaced, so the key takes the caller's letter case and any spaces
        // around "=" go.
        m_lines[k] = line;
    } else {
        // After the last key line of the section, before any blank lines that end it.
        int at = s + 1;
        // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, at ends as
        // 7 and the new line goes in before the blank.
        for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines.at(i).trimmed()); ++i)
            if (!m_lines.at(i).trimmed().isEmpty())
                at = i + 1;
        m_lines.insert(at, line);
    }
    try {
        save();
    } catch (...) {
        // Puts the lines back, so that readers do not see a value the disk never got.
        m_lines = before;
        throw;
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::save() const
{
    if (m_path.isEmpty())
        return; // held in memory only
    // A file that could not be read would lose every other line when written over.
    if (!m_readError.isEmpty())
        throw AppError(m_readError);
    // Written beside and renamed over, so a failure never leaves half a file.
    const QFileInfo info(m_path);
    // Renaming over a file needs rights to its directory, not to the file, so a write-protected
    // file is refused here.
    if (info.exists() && !info.isWritable())
        throw AppError(QStringLiteral("Do súboru %1 sa nedá zapisovať").arg(m_path));
    QSaveFile f(m_path);
    // The order of the chain below counts: the mode is narrowed before the first byte is written,
    // so the content is never in a file others can read.
    const QByteArray data = text();
    // Settings are the owner's alone, whatever the umask.
    const bool written =
        f.open(QIODevice::WriteOnly) && ::fchmod(f.handle(), 0600) == 0 && f.write(data) == data.size();
    if (!written) {
        f.cancelWriting();
        throw AppError(QStringLiteral("Do súboru %1 sa nedá zapisovať").arg(m_path));
    }
    if (!f.commit()) {
        // Buffered data may reach the disk only at commit, so a full disk can show up this late.
        // The old file is still in place then.
        if (f.error() == QFileDevice::ResourceError)
            throw AppError(
                QStringLiteral("Na disku nie je miesto pre súbor %1; nič sa nestratilo.").arg(m_path));
        throw AppError(QStringLiteral("Do súboru %1 sa nedá zapisovať").arg(m_path));
    }
}
