// TDestineBook: the reservation window's data and commands without a
// window: the reservation being entered with its technicians and their
// messages, the member search and history, the checks and the save with
// its notices, the day's list with its pages, delay, cancellation and
// completion into a cashier bill. Questions and notices go through the
// program's message box.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "reception/destine_rules.h"

class TDestineBook {
 public:
  TDestineBook();
  ~TDestineBook();

  TClientDataSet cdsDestine{QStringLiteral("cdsDestine")};
  TClientDataSet cdsDestineWorker{QStringLiteral("cdsDestineWorker")};
  TClientDataSet cdsSmartMessage{QStringLiteral("cdsSmartMessage")};
  TClientDataSet cdsOneDayDestine{QStringLiteral("cdsOneDayDestine")};
  TClientDataSet cdsDestineRoom{QStringLiteral("cdsDestineRoom")};  // the reservable rooms
  TClientDataSet cdsMembers{QStringLiteral("cdsMembers")};          // the member search's results
  TClientDataSet cdsMember{QStringLiteral("cdsMember")};            // the chosen member
  TClientDataSet cdsHistory{QStringLiteral("cdsHistory")};

  // The list's window and page.
  Destine::TWindow ListWindow;
  Destine::TPage Page = Destine::TPage::Normal;
  QString RoomPreset;  // aRoomId: the room a new reservation gets
  // The SMS check box "短信通知(挂/停)技师".
  bool SmsToOffDutyWorkers = false;
  // The clock now (tests set it).
  std::function<TDateTime()> Now = [] { return TDateTime::Now(); };

  QString ID() const { return FID; }
  // Empty: a new reservation; otherwise the reservation loads for editing.
  void SetID(const QString& aID);
  void LoadDestine(const QString& aID);
  void AppendNewDestine();
  // The arrival time; the hold time follows by the delay minutes.
  void SetStart(TDateTime aStart);
  bool IsEditing() const;

  // Members by name, telephone, mobile or spell code: true for exactly one;
  // the first (largest balance) is chosen for several.
  bool FindMemberByPhone(const QString& aText);
  void LoadMemberAndHistory(const QString& aText);
  QString HistoryCaption() const;

  // The save's technician check: false with the refusal when a number is
  // no technician; the warning lines otherwise (empty: none).
  bool CheckWorkers(const QString& aWorkers, QStringList& oLines, QString& oRefusal);
  QStringList CheckWorkerDestined(const QString& aArchivesID, const QString& aNumber, const Destine::TWindow& aWindow);
  void SyncDestineWorkers(const QString& aWorkers);
  QString GetDestineWorkerText(const QString& aID);

  // The whole save: checks (asking on warnings), technician rows, the
  // server's save, the notices. True when saved; oWorkerText: the
  // technician box afterwards.
  bool Save(const QString& aWorkers, QString& oWorkerText);
  bool SaveDestine();

  // The list.
  void LoadDestineList();
  void FilterDestineList();
  void SetDestinePageType(int aType);
  // The current list row's commands (nothing on a row not "正常").
  bool DelayCurrent(TDateTime aNewStart);
  bool CancelCurrent();
  // Completion: the checks, the reservation re-read and marked done in the
  // open bill's reservation rows (TOpenBill), and a new cashier bill with
  // one line of the default item per technician. False when refused (told).
  bool CompleteCurrent();

  // The notices of the new message rows (after a save); aIsCancel with the
  // cancelled reservation's room and start.
  void NotifyDestineWorkers(bool aIsCancel, const QString& aRoomID = QString(), TDateTime aStart = TDateTime());
  void RefreshWorkerDestineState();
  QString RoomShowID(const QString& aRoomID) const;

  // Test hook: what the WeChat notices were given (archive id and word).
  std::function<void(const QString& aArchivesID, const QString& aWord)> OnWeChat;

 private:
  void SendGuestSms();
  void PushWeChat(const QString& aArchivesID, const QString& aName, const QString& aTel, const QString& aStart,
                  const QString& aWord);
  void AppendMessage(const QString& aProvisionalID, const QString& aWorkerID, const QString& aText,
                     const QString& aCorrelationID);
  QString FID;
  QStringList FRemovedWorkers, FAddedWorkers;
};
