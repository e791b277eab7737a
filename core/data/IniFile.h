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

    const QString& path() const { return m_path; }
    bool hasKey(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key, const QString& def) const;
    // A missing key or a value that is not a whole number gives def; "0x"/"0X" is hexadecimal.
    int readInteger(const QString& section, const QString& key, int def) const;
    // Yes for every whole number but 0.
    bool readBool(const QString& section, const QString& key, bool def) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Parses a whole number as the readers do; false when it is none.
    static bool parseInteger(const QString& text, int& out);

private:
    int findSection(const QString& section) const; // index of the header line, -1 when missing
    int findKey(int sectionLine, const QString& key) const;
    void save() const;

    QString m_path;
    QStringList m_lines;
    QString m_eol = QStringLiteral("\n");
};
