#pragma once

#include "net/Uploader.h"

// A site kept in a folder of this computer: a mounted share, or a folder a web server serves.
class FolderUploader : public Uploader
{
public:
    explicit FolderUploader(QString root);

    QStringList list(const QString& folder) override;
    void put(const QString& path, const QByteArray& content) override;
    void rename(const QString& from, const QString& to) override;
    void remove(const QString& path) override;
    std::optional<QByteArray> read(const QString& path, qint64 limit) override;
    QString describe() const override;

private:
    QString absolute(const QString& path) const;

    QString m_root;
};
