// The reservation alert without its window: the business day's
// reservations counted as timed out and arriving soon, and the reminder SMS
// sent once per reservation, remembered in the day's sent list
// (LocalData/DestineWarnLastSendDataTime<date>.xml).
#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class TClientDataSet;

struct TDestineWarnSettings {
  bool IsClientNotComeDestine = false;
  int ClientMinute = 0;
  QString ClientNotComeDestineMsg;
  bool IsUnClientNotComeDestine = false;
  int UnClientMinute = 0;
  QString UnClientNotComeDestineMsg;
  // SMSSetup.ini [SMS].
  static TDestineWarnSettings Read();
};

class TDestineWarn {
 public:
  // Hands one reminder to the SMS program (number, text).
  using TSender = std::function<void(const QString& aNumber, const QString& aText)>;

  TDestineWarn(TDestineWarnSettings aSettings, const QDate& aToday, TSender aSender);
  ~TDestineWarn();

  static QString SentListFile(const QDate& aDay);
  // The business day's reservations; false when there are none.
  bool Refresh(const QDateTime& aNow);
  // Counts and sends for the rows loaded.
  void Recount(const QDateTime& aNow);
  // The template with the reservation's values.
  static QString MessageText(QString aTemplate, TClientDataSet& aDestine);

  int TimedOut() const { return FTimedOut; }
  int BeCome() const { return FBeCome; }
  int Total() const { return FTotal; }
  TClientDataSet& Destine() { return *cdsDestine; }
  TClientDataSet& Sent() { return *cdsLastSendDateTime; }

 private:
  void NewSentList();
  void MarkSent(const QString& aID, const QDateTime& aNow);
  TDestineWarnSettings FSettings;
  TSender FSender;
  int FTimedOut = 0, FBeCome = 0, FTotal = 0;
  std::unique_ptr<TClientDataSet> cdsDestine, cdsLastSendDateTime;
};
