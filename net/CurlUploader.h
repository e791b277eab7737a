#pragma once

#include "net/PublishPlace.h"
#include "net/Uploader.h"

#include <atomic>
#include <functional>
#include <memory>

// What a connection to a host needs beside the place.
struct HostLogin
{
    QByteArray password; // empty: on SFTP the key files of `sshFolder` and the SSH agent
    QString sshFolder;   // empty: ~/.ssh (its known_hosts and its id_ed25519, id_ecdsa, id_rsa)
    QString caFile;      // FTPS: the authority that signed the host's certificate; empty: the system's
    // Plain FTP sends everything, the password too, unencrypted: only after the user said yes.
    bool plainConfirmed = false;
    // A host not yet in known_hosts: its name and its key's fingerprint ("SHA256:..."); true
    // keeps the key there for the next time. Without it a new host is refused.
    std::function<bool(const QString& host, const QString& fingerprint)> acceptNewHost;
    // Set while the program closes: a transfer under way ends at once (the next publish finishes
    // what it left). Must outlive the uploader.
    const std::atomic<bool>* cancel = nullptr;
};

// A site on a host reached through libcurl: SFTP with the host key checked against known_hosts,
// or FTP with explicit TLS and the certificate checked. One connection is kept for all the calls.
class CurlUploader : public Uploader
{
public:
    // Throws PublishError for plain FTP not confirmed, or a folder for a place.
    CurlUploader(PublishPlace place, HostLogin login);
    ~CurlUploader() override;

    QStringList list(const QString& folder) override;
    void put(const QString& path, const QByteArray& content) override;
    void rename(const QString& from, const QString& to) override;
    void remove(const QString& path) override;
    std::optional<QByteArray> read(const QString& path, qint64 limit) override;
    QString describe() const override;

    struct State;

private:
    std::unique_ptr<State> m_state;
};
