#pragma once

#include <QString>
#include <optional>

// Where the site goes, as the user writes it: a folder, or
// sftp://user@host:port/path, ftps://user@host:port/path (explicit TLS on the FTP port), and
// ftp://... (plain FTP, only after the user confirmed a warning). A password never belongs in it.
struct PublishPlace
{
    enum class Kind { Folder, Sftp, Ftps, Ftp };
    Kind kind = Kind::Folder;
    QString folder; // a Folder's absolute path
    QString user;
    QString host;
    int port = 0; // 0: the protocol's own
    QString path; // on the host, as the address gives it ("/~/www" is under the user's home on SFTP)

    // The place a text names; none, and why in `why`, when it names none or carries a password.
    static std::optional<PublishPlace> parse(const QString& text, QString* why = nullptr);
    // The text parse reads back: what the settings keep.
    QString text() const;
    bool remote() const { return kind != Kind::Folder; }
    // "user@host" or the folder, for messages and for the keyring's entry.
    QString describe() const;
};
