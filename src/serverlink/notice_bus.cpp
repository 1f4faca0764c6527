/*
 * Holds the receivers that windows register and calls the matching one directly when a notice is
 * sent. The Register methods hand an entry to Add, which ties it to the window's destruction. The
 * Send methods find an entry by kind and slot, run its receiver and then emit NoticeDelivered. The
 * list has no lock, so registering and sending must stay on one thread.
 */
#include "serverlink/notice_bus.h"

#include <QWidget>
#include <algorithm>

TNoticeBus& TNoticeBus::Instance() {
  static TNoticeBus* bus = new TNoticeBus;  // lives to the end of the process
  return *bus;
}

void TNoticeBus::Add(TEntry entry) {
  QObject* window = entry.Window;
  if (!window) return;
  // Tested before push_back: afterwards the new entry would match itself and destroyed would never
  // be connected.
  const bool known =
      std::any_of(FEntries.begin(), FEntries.end(), [window](const TEntry& e) { return e.Window == window; });
  FEntries.push_back(std::move(entry));
  if (!known) connect(window, &QObject::destroyed, this, [this](QObject* gone) { Unregister(gone); });
}

void TNoticeBus::RegisterMonitorScreen(int slot, QObject* window, TTextReceiver receiver) {
  Add({TNoticeKind::MonitorSpeak, slot, window, std::move(receiver), {}});
}

void TNoticeBus::RegisterSnapServer(QObject* window, TTextReceiver receiver) {
  Add({TNoticeKind::SnapServerSpeak, 0, window, std::move(receiver), {}});
}

void TNoticeBus::RegisterCashForm(QWidget* window, TMainPromReceiver receiver) {
  Add({TNoticeKind::MainProm, 0, window, {}, std::move(receiver)});
}

void TNoticeBus::Unregister(QObject* window) {
  // Qt clears a QPointer before it emits destroyed, so the null test is what removes a dying
  // window's entries; the comparison serves explicit calls.
  std::erase_if(FEntries, [window](const TEntry& e) { return e.Window.isNull() || e.Window == window; });
}

TNoticeBus::TEntry* TNoticeBus::Find(TNoticeKind kind, int slot) {
  for (TEntry& e : FEntries) {
    if (e.Kind != kind || e.Slot != slot || e.Window.isNull()) continue;
    if (kind == TNoticeKind::MainProm) {
      auto* w = qobject_cast<QWidget*>(e.Window.data());
      // An unfit cashier window is passed over without ending the search, so one registered later
      // can still receive the notice.
      if (!w || !w->isWindow() || w->windowTitle().isEmpty()) continue;
    }
    return &e;
  }
  return nullptr;
}

bool TNoticeBus::SendToMonitorScreen(int slot, const QByteArray& ansiText) {
  TEntry* e = Find(TNoticeKind::MonitorSpeak, slot);
  if (!e) return false;
  TTextReceiver receiver = e->Text;  // the receiver may unregister itself
  if (receiver) receiver(ansiText);
  emit NoticeDelivered(TNoticeKind::MonitorSpeak, slot);
  return true;
}

bool TNoticeBus::SendToSnapServer(const QByteArray& ansiText) {
  TEntry* e = Find(TNoticeKind::SnapServerSpeak, 0);
  if (!e) return false;
  // Copied because e points into FEntries: registering or unregistering during the call can move
  // or destroy the entry.
  TTextReceiver receiver = e->Text;
  if (receiver) receiver(ansiText);
  emit NoticeDelivered(TNoticeKind::SnapServerSpeak, 0);
  return true;
}

bool TNoticeBus::SendToCashForm(const TMainPromData& data) {
  TEntry* e = Find(TNoticeKind::MainProm, 0);
  if (!e) return false;
  TMainPromReceiver receiver = e->MainProm;
  if (receiver) receiver(data);
  emit NoticeDelivered(TNoticeKind::MainProm, 0);
  return true;
}
