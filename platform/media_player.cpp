/*
 * Drives an MPRIS media player found on the D-Bus connection it was given. Requests look the
 * player up afresh through PlayerService, so one started or closed between calls is noticed.
 * Commands and property reads are sent without waiting, and replies come back later through the
 * event loop, which must therefore be running. Volume presses also share a counter and a flag that
 * marks a read under way.
 */
#include "media_player.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QStringList>
#include <algorithm>

namespace vor {

namespace {

const QString kPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

}  // namespace

MprisPlayer::MprisPlayer(QDBusConnection bus, QObject* parent) : QObject(parent), bus_(bus) {}

QString MprisPlayer::PlayerService() {
  if (!bus_.isConnected() || !bus_.interface()) return {};
  QStringList names = bus_.interface()->registeredServiceNames().value();
  // The bus promises no order of names; sorting keeps the choice the same while the same players
  // run.
  names.sort();
  for (const QString& n : names)
    if (n.startsWith(kPrefix)) return n;
  return {};
}

bool MprisPlayer::Available() { return !PlayerService().isEmpty(); }

void MprisPlayer::Call(const char* method) {
  const QString service = PlayerService();
  if (service.isEmpty()) return;
  bus_.asyncCall(QDBusMessage::createMethodCall(service, kPath, kPlayer, method));
}

// With no player, or on an error reply, answer is not called at all, so a caller must not depend
// on it.
void MprisPlayer::GetProperty(const QString& name, std::function<void(const QVariant&)> answer) {
  const QString service = PlayerService();
  if (service.isEmpty()) return;
  QDBusMessage m = QDBusMessage::createMethodCall(service, kPath, kProperties, "Get");
  m << kPlayer << name;
  auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
  connect(w, &QDBusPendingCallWatcher::finished, this,
          [answer = std::move(answer)](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<QDBusVariant> reply = *call;
            call->deleteLater();
            if (!reply.isError()) answer(reply.value().variant());
          });
}

void MprisPlayer::VolumeSteps(int steps) {
  // Presses in quick succession add up; one read and one write apply them all, so no
  // press is lost to a read that an earlier write has not reached yet.
  pendingSteps_ += steps;
  if (volumeAsked_) return;
  const QString service = PlayerService();
  if (service.isEmpty()) {
    // Dropped, or these presses would be applied to a player that starts later.
    pendingSteps_ = 0;
    return;
  }
  volumeAsked_ = true;
  QDBusMessage m = QDBusMessage::createMethodCall(service, kPath, kProperties, "Get");
  m << kPlayer << QStringLiteral("Volume");
  auto* w = new QDBusPendingCallWatcher(bus_.asyncCall(m), this);
  connect(w, &QDBusPendingCallWatcher::finished, this,
          [this, service](QDBusPendingCallWatcher* call) {
            QDBusPendingReply<QDBusVariant> reply = *call;
            call->deleteLater();
            // Flag and counter are cleared before the error check, so a failed read loses its own
            // presses but does not block later ones. Presses of +1, +1 and -1 made by now give
            // steps = 1.
            volumeAsked_ = false;
            const int steps = pendingSteps_;
            pendingSteps_ = 0;
            if (reply.isError()) return;
            const double v =
                std::clamp(reply.value().variant().toDouble() + steps * kVolumeStep, 0.0, 1.0);
            QDBusMessage set = QDBusMessage::createMethodCall(service, kPath, kProperties, "Set");
            set << kPlayer << QStringLiteral("Volume") << QVariant::fromValue(QDBusVariant(v));
            bus_.asyncCall(set);
          });
}

void MprisPlayer::RequestPosition(std::function<void(int64_t)> answer) {
  GetProperty("Position", [answer = std::move(answer)](const QVariant& v) {
    // Integer division drops the fraction: 2,500,000 gives 2 seconds.
    answer(v.toLongLong() / 1000000);  // microseconds
  });
}

void MprisPlayer::RequestTrack(std::function<void(std::string, std::string)> answer) {
  GetProperty("Metadata", [answer = std::move(answer)](const QVariant& v) {
    QVariantMap meta;
    // A map inside a D-Bus variant arrives still marshalled as a QDBusArgument and has to be
    // streamed out.
    if (v.canConvert<QDBusArgument>()) v.value<QDBusArgument>() >> meta;
    else meta = v.toMap();
    const QStringList artists = meta.value("xesam:artist").toStringList();
    const QString title = meta.value("xesam:title").toString();
    answer(artists.join(", ").toStdString(), title.toStdString());
  });
}

}  // namespace vor
