// TNoticeBus: the notices that windows of this process hand each other in
// place of copy-data window messages. A window registers as the receiver of
// one kind (a wall screen for its slot); the registration ends when the
// window is destroyed. Delivery is synchronous, on the caller's thread (the
// user-interface thread), like a sent window message.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

#include "serverlink/wexo_service_types.h"

class QWidget;

enum class TNoticeKind {
  MonitorSpeak,     // announcement text (ANSI) to a room wall screen, data kind 74
  SnapServerSpeak,  // the same text to the snap server window
  MainProm,         // notice record to the cashier window, data kind 2
};

class TNoticeBus : public QObject {
  Q_OBJECT
 public:
  using TTextReceiver = std::function<void(const QByteArray& ansiText)>;
  using TMainPromReceiver = std::function<void(const TMainPromData& data)>;

  static TNoticeBus& Instance();

  // A room wall screen of slot 1, 2 or 3 (the captions ending " (一)",
  // " (二)", " (三)").
  void RegisterMonitorScreen(int slot, QObject* window, TTextReceiver receiver);
  void RegisterSnapServer(QObject* window, TTextReceiver receiver);
  // The cashier window; it receives notices while it is a top-level window
  // with a caption.
  void RegisterCashForm(QWidget* window, TMainPromReceiver receiver);
  void Unregister(QObject* window);

  // The first receiver registered for the slot receives the text; false
  // when there is none.
  bool SendToMonitorScreen(int slot, const QByteArray& ansiText);
  bool SendToSnapServer(const QByteArray& ansiText);
  bool SendToCashForm(const TMainPromData& data);

 signals:
  // Told after every delivery.
  void NoticeDelivered(TNoticeKind kind, int slot);

 private:
  TNoticeBus() = default;
  struct TEntry {
    TNoticeKind Kind;
    int Slot;
    QPointer<QObject> Window;
    TTextReceiver Text;
    TMainPromReceiver MainProm;
  };
  void Add(TEntry entry);
  TEntry* Find(TNoticeKind kind, int slot);
  std::vector<TEntry> FEntries;
};
