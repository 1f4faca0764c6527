#include "foundation/voice_player.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <mutex>

namespace {
// Playing time of a PCM wave file from its header; 0 when not a wave file.
int WaveMilliseconds(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray h = f.read(44);
  if (h.size() < 44 || !h.startsWith("RIFF") || h.mid(8, 4) != "WAVE") return 0;
  auto u32 = [&](int at) {
    return quint32(quint8(h[at])) | quint32(quint8(h[at + 1])) << 8 | quint32(quint8(h[at + 2])) << 16 |
           quint32(quint8(h[at + 3])) << 24;
  };
  const quint32 bytesPerSecond = u32(28);
  if (bytesPerSecond == 0) return 0;
  return int(qMin<qint64>(f.size() * 1000 / bytesPerSecond, 60'000));
}

// Plays through QSoundEffect and waits in a local event loop until the sound
// ends, fails, or its playing time (plus a margin) has passed.
class TQtVoicePlayer final : public TVoicePlayer {
 public:
  bool PlayWave(const QString& fileName) override {
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
      return false;
    const int ms = WaveMilliseconds(fileName);
    if (ms <= 0 && !QFileInfo::exists(fileName)) return false;
    if (QMediaDevices::audioOutputs().isEmpty()) return false;
    QSoundEffect effect;
    QEventLoop loop;
    bool started = false;
    bool failed = false;
    // A sound that does not start within half a second will not play.
    auto start = [&] {
      started = true;
      effect.play();
      QTimer::singleShot(500, &loop, [&] {
        if (!effect.isPlaying()) {
          failed = true;
          loop.quit();
        }
      });
    };
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
      if (effect.status() == QSoundEffect::Error) {
        failed = true;
        loop.quit();
      } else if (effect.status() == QSoundEffect::Ready && !started) {
        start();
      }
    });
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
      if (!effect.isPlaying() && started) loop.quit();
    });
    QTimer::singleShot(ms + 2000, &loop, &QEventLoop::quit);
    effect.setSource(QUrl::fromLocalFile(fileName));
    if (effect.status() == QSoundEffect::Ready && !started) start();
    if (effect.status() != QSoundEffect::Error) loop.exec(QEventLoop::ExcludeUserInputEvents);
    effect.stop();
    return started && !failed && effect.status() != QSoundEffect::Error;
  }
};

std::mutex gVoiceMutex;
std::shared_ptr<TVoicePlayer> gPlayer;
}  // namespace

std::shared_ptr<TVoicePlayer> VoicePlayer() {
  std::lock_guard lock(gVoiceMutex);
  if (!gPlayer) gPlayer = std::make_shared<TQtVoicePlayer>();
  return gPlayer;
}

void SetVoicePlayer(std::shared_ptr<TVoicePlayer> player) {
  std::lock_guard lock(gVoiceMutex);
  gPlayer = std::move(player);
}
