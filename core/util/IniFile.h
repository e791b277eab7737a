#pragma once

#include <QString>
#include <QStringList>

// A small INI reader and writer that edits the file in place: every other line, comment
// and key order is kept. Section and key names compare without regard to case.
// Each write goes to the disk at once; a write that fails throws AppError.
class IniFile
{
public:
    explicit IniFile(QString path);
    // Settings held in memory only, parsed from the UTF-8 text of a file; writes change only
    // the lines, and text() gives the file they make.
    static IniFile fromText(const QByteArray& utf8);
    QByteArray text() const;

    const QString& path() const { return m_path; }
    // Why a file that is there could not be read (no right, not a regular file), in words for
    // the user; empty when it was read or is missing. Such a file reads as empty and is never
    // written over.
    const QString& readError() const { return m_readError; }
    bool hasKey(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // A missing key or a value that is not a whole number gives def; "0x"/"0X" is hexadecimal.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Yes for every whole number but 0.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // A line break in the section, key or value would make lines of its own and so other
    // keys: such a write, or a section or key name the reader cannot find again, throws AppError.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // A section and key name that a write puts where the reader finds them again.
    static bool writableName(const QString& section, const QString& key);

    // Parses a whole number as the readers do; false when it is none.
    static bool parseInteger(const QString& text, int& out);

private:
    IniFile() = default;
    void parse(const QByteArray& utf8);
    int findSection(const QString& section) const; // index of the header line, -1 when missing
    int findKey(int sectionLine, const QString& key) const;
    void save() const;

    QString m_path;
    QString m_readError;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
};
