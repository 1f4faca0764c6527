// TServerRule: base of the server's rule classes (TConsumeRule, ...). One
// object serves one call; through its context it reaches this thread's
// database connection, the data services and the callback channels.
#pragma once
#include <initializer_list>
#include <QString>
#include <QStringList>
#include <vector>

#include "appserver/packet_service.h"
#include "appserver/save_skeleton.h"
#include "appserver/quoted_list.h"

struct TPacketRow;

class TDatabase;
class TCallbackHub;
class TLoginThrottle;
class TOperatorSessions;

class TBurstWork;

struct TRuleContext {
  TDatabase& db;
  TCallbackHub& hub;
  QString channelName;  // the system's callback channel, "LZDLAChannel"
  QString user;         // the DataSnap user of the call
  QString peer;         // the caller's source address ("" when unknown)
  TLoginThrottle* loginThrottle = nullptr;  // the server's operator-login throttle
  TOperatorSessions* sessions = nullptr;     // the operators' sessions (none: no login opens one)
  QString sessionToken;                      // the caller's session token ("" for none)
  QString answeredSession;                   // a session a login opened, answered to the caller
  TBurstWork* afterBursts = nullptr;         // work run once after a burst of calls (none: after the answer)
  QString sessionUser;                       // the operator of the caller's session ("" for none)
  QString sessionRights;                     // its plain rights string ("" for none)
};

class TServerRule {
 public:
  explicit TServerRule(TRuleContext& context) : FContext(context) {}
  virtual ~TServerRule() = default;

 protected:
  TDatabase& Db() { return FContext.db; }
  // The data services; the deltas they apply name the call's operator
  // (ActingOperator) in the operator fields of their tables.
  TPacketService Packets() { return TPacketService(FContext.db, FContext.sessionUser); }
  TRuleContext& Context() { return FContext; }
  // Opens a session of the operator for the caller, answered with the
  // call (a login's success); the caller carries it in place of the one
  // it had.
  void OpenOperatorSession(const QString& aUser, const QString& aRights);
  // Ends the caller's session (a logout).
  void CloseOperatorSession();
  // Lends the caller's session a right for one call (aRight > 0), or with
  // aRight 0 the enrolment of operator aSubject's fingerprint.
  void LendToSession(int aRight, const QString& aSubject = QString());
  // Takes such a loan of the caller's session; false when it has none.
  bool TakeSessionLoan(int aRight, const QString& aSubject = QString());
  // The plain rights of the caller's session; empty without one.
  QString SessionRights();
  // The operator of the caller's session; empty without one.
  QString SessionUser();
  // Who carries out this call, for the rows that record it: the operator
  // of the caller's session, aGiven (the name the call sends) only for a
  // call without one.
  QString ActingOperator(const QString& aGiven);
  // The delta saved into the table in a transaction of its own, answered
  // as the Save methods answer (0 and an empty message on success).
  void SaveDelta(const QString& table, const Variant& delta, int& oErrorCount, QString& oMessage);
  // The save skeleton (save_skeleton.h) on this call's database, with the
  // steps' broadcast sent after a commit: the answer, 0 and '' on success.
  TApplyResult SaveInTransaction(const TSaveSteps& steps);
  // The same, answered into the Save methods' error count and message.
  void SaveInTransaction(const TSaveSteps& steps, int& oErrorCount, QString& oMessage);
  // Sends the text to every workstation registered on the system's
  // channel ("1": rooms changed, "2": base data and parameters changed);
  // the number of callbacks reached.
  int BroadcastToChannel(const QString& message);

 private:
  TRuleContext& FContext;
};

// The text, '' for a null one (a null text would bind as NULL).
inline QString NotNullText(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// A system parameter's value (T_SYSTEMPARAMETER), '' when it has none.
QString SystemParameterValue(TDatabase& db, const QString& id);

// A delta sent as a packet, or an empty packet when none was sent.
TDataPacket DeltaOrEmpty(const Variant& aDelta);
// A row's text in the named field: its values, or a deleted row's original
// ones; empty for a null value or a field the packet lacks.
QString PacketRowText(const TDataPacket& aPacket, const TPacketRow& aRow, const char* aField);
// A field's value as the row leaves it (a changed row's unassigned fields
// keep their original); null when the row has none.
const Variant& RowLeftValue(const TPacketRow& aRow, int aField);
// The values of a field in the rows a delta inserts or changes (a changed
// row's value as it was when the delta leaves it), added once each.
void CollectDeltaTexts(const TDataPacket& aDelta, const char* aField, QStringList& oTexts);
// A field a new row needs, and a changed row may not clear, with its
// refusal: told in our words before the table's constraints answer in SQL's.
struct TRequiredField {
  const char* field;
  const char16_t* text;
};
// Refuses (ESaveRefusal) the first field of aRequired that an inserted or
// changed row leaves empty; other rows pass.
void RefuseEmptyFields(const TDataPacket& aDelta, const TPacketRow& aRow, std::initializer_list<TRequiredField> aRequired);
void RefuseEmptyFields(const TDataPacket& aDelta, std::initializer_list<TRequiredField> aRequired);
// One item of such a list: the text in single quotes, a quote inside doubled.
QString QuotedItem(const QString& text);

// "column IN (?, ...)" with one placeholder per value; the values are
// appended to params in order. values must not be empty.
QString InCondition(const QString& column, const QStringList& values, std::vector<Variant>& params);
