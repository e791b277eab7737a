// libsecret's GLib headers come before Qt's, whose `signals` keyword they would trip over.
#include <libsecret/secret.h>

#include "net/Keyring.h"

#include <QHash>
#include <QMutex>

namespace {
// The entry with the nullptr name ends the attribute list; `place` alone tells one stored password
// from another.
const SecretSchema* schema()
{
    static const SecretSchema s = {"sk.ligovka.Web",
                                   SECRET_SCHEMA_NONE,
                                   {{"place", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

// Guards the map that session() hands out by reference, so it stays locked while an iterator into
// the map is in use.
QMutex sessionLock;
QHash<QString, QByteArray>& session()
{
    static QHash<QString, QByteArray> passwords;
    return passwords;
}

// No Secret Service in the session (no D-Bus, no keyring daemon) is the normal case on many
// desktops and every server: the error is only a reason to keep the password in memory.
bool keyringUsable()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}
} // namespace

// Looks in memory first, then in the keyring, and keeps a keyring hit in memory so that the next
// call needs no D-Bus round trip.
std::optional<QByteArray> Keyring::password(const QString& place)
{
    {
        QMutexLocker lock(&sessionLock);
        if (const auto it = session().constFind(place); it != session().constEnd())
            return *it;
    }
    // The lock is released by now: a keyring waiting for the user to unlock it does not hold up
    // other threads.
    if (!keyringUsable())
        return std::nullopt;
    GError* error = nullptr;
    gchar* found =
        secret_password_lookup_sync(schema(), nullptr, &error, "place", place.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
    // A missing entry gives null without an error, a failed lookup null with one; both end as
    // none.
    if (!found)
        return std::nullopt;
    // Copied first, because secret_password_free() wipes and frees libsecret's buffer.
    QByteArray value(found);
    secret_password_free(found);
    QMutexLocker lock(&sessionLock);
    session().insert(place, value);
    return value;
}

bool Keyring::store(const QString& place, const QByteArray& password)
{
    {
        QMutexLocker lock(&sessionLock);
        // Memory comes first, so the password serves this session even when the keyring does not
        // take it.
        session().insert(place, password);
    }
    if (!keyringUsable())
        return false;
    GError* error = nullptr;
    const QByteArray label = QStringLiteral("Ligovka: zverejnenie na %1").arg(place).toUtf8();
    // An entry with the same `place` is updated, not doubled; the label is only for people to
    // read.
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   password.constData(), nullptr, &error, "place",
                                                   place.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
    return ok;
}

void Keyring::forget(const QString& place)
{
    {
        QMutexLocker lock(&sessionLock);
        // Both copies have to go: one left in the keyring would come back into memory with the
        // next password().
        session().remove(place);
    }
    if (!keyringUsable())
        return;
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "place", place.toUtf8().constData(), nullptr);
    if (error)
        g_error_free(error);
}
