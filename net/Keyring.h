#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The password of a publishing place: in the system's keyring (the Secret Service, through
// libsecret) when the session has one, otherwise only in this program's memory until it ends.
// Never written to a file of our own, never logged.
namespace Keyring {
// The password kept for the place's text (PublishPlace::text()); none when neither the keyring
// nor this session holds one.
std::optional<QByteArray> password(const QString& place);
// Keeps it for the session and, when there is one, in the keyring. True when the keyring took it.
bool store(const QString& place, const QByteArray& password);
// Forgets it in both, after the host refused it.
void forget(const QString& place);
} // namespace Keyring
