/*
 * Gives the rules their common means: the operator session of the current call, saves followed by
 * a broadcast, and helpers that read delta packets and build SQL conditions. The session methods
 * work on the call's FContext, so what one of them changes is seen by the later ones in the same
 * call. The free functions keep no state and tell a field left out of a change from one set to
 * null.
 */
#include "appserver/server_rule.h"

#include <QJsonValue>

#include "appserver/callback_hub.h"
#include "appserver/database.h"
#include "appserver/operator_sessions.h"
#include "appserver/rules/row_reader.h"

void TServerRule::OpenOperatorSession(const QString& aUser, const QString& aRights) {
  if (!FContext.sessions) return;
  // The token is stored twice: answeredSession goes out with the answer, and sessionToken lets a
  // loan later in the same call find the new session.
  FContext.answeredSession = FContext.sessions->Open(aUser, aRights, FContext.peer);
  FContext.sessionToken = FContext.answeredSession;
  FContext.sessionUser = aUser;
  FContext.sessionRights = aRights;
}

void TServerRule::CloseOperatorSession() {
  if (FContext.sessions) FContext.sessions->Close(FContext.sessionToken);
  FContext.sessionUser.clear();
  FContext.sessionRights.clear();
}

void TServerRule::LendToSession(int aRight, const QString& aSubject) {
  if (FContext.sessions) FContext.sessions->Lend(FContext.sessions->Find(FContext.sessionToken), aRight, aSubject);
}

bool TServerRule::TakeSessionLoan(int aRight, const QString& aSubject) {
  return FContext.sessions &&
         FContext.sessions->TakeLoan(FContext.sessions->Find(FContext.sessionToken), aRight, aSubject);
}

QString TServerRule::SessionRights() { return FContext.sessionRights; }

QString TServerRule::SessionUser() { return FContext.sessionUser; }

// The session's user wins over the name the client sent, which counts only in a call without a
// session.
QString TServerRule::ActingOperator(const QString& aGiven) {
  return FContext.sessionUser.isEmpty() ? aGiven : FContext.sessionUser;
}

int TServerRule::BroadcastToChannel(const QString& message) {
  return FContext.hub.Broadcast(FContext.channelName, QJsonValue(message));
}

void TServerRule::SaveDelta(const QString& table, const Variant& delta, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = Packets().SaveDelta(table, delta);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

TApplyResult TServerRule::SaveInTransaction(const TSaveSteps& steps) {
  const TApplyResult r = RunSave(FContext.db, steps);
  // RunSave has already finished the after-commit step, so workstations that read again on this
  // message find the regenerated data. A failed save sends nothing.
  if (r.errorCount == 0 && !steps.broadcast.isEmpty()) BroadcastToChannel(steps.broadcast);
  return r;
}

void TServerRule::SaveInTransaction(const TSaveSteps& steps, int& oErrorCount, QString& oMessage) {
  const TApplyResult r = SaveInTransaction(steps);
  oErrorCount = r.errorCount;
  oMessage = r.message;
}

TDataPacket DeltaOrEmpty(const Variant& aDelta) {
  return aDelta.isEmptyOrNull() ? TDataPacket() : TDataPacket::Parse(aDelta.toBytes());
}

QString PacketRowText(const TDataPacket& aPacket, const TPacketRow& aRow, const char* aField) {
  const int i = aPacket.FieldIndex(QLatin1String(aField));
  // A row without new values, such as a deleted one, is read from its original values.
  const std::vector<Variant>& v = aRow.Values.empty() ? aRow.Original : aRow.Values;
  return i < 0 || size_t(i) >= v.size() || v[size_t(i)].isEmptyOrNull() ? QString() : v[size_t(i)].toString();
}

// The reference points into aRow or to the static null, so it must not outlive the row. With an
// original of 5, an unassigned new value gives 5, but a null one gives null, because the field was
// cleared.
const Variant& RowLeftValue(const TPacketRow& aRow, int aField) {
  static const Variant null = Variant::Null();
  if (aField < 0) return null;
  if (size_t(aField) < aRow.Values.size() && !aRow.Values[size_t(aField)].isUnassigned()) return aRow.Values[size_t(aField)];
  return size_t(aField) < aRow.Original.size() ? aRow.Original[size_t(aField)] : null;
}

void CollectDeltaTexts(const TDataPacket& aDelta, const char* aField, QStringList& oTexts) {
  const int i = aDelta.FieldIndex(QLatin1String(aField));
  if (i < 0) return;
  for (const TPacketRow& r : aDelta.Rows) {
    if (r.State != TPacketRowState::Inserted && r.State != TPacketRowState::Modified) continue;
    const Variant& v = RowLeftValue(r, i);
    if (v.isEmptyOrNull()) continue;
    const QString text = v.toString();
    // Adds to what oTexts already holds, so several deltas can be collected into one list without
    // duplicates.
    if (!text.isEmpty() && !oTexts.contains(text)) oTexts << text;
  }
}

void RefuseEmptyFields(const TDataPacket& aDelta, const TPacketRow& aRow, std::initializer_list<TRequiredField> aRequired) {
  const bool inserted = aRow.State == TPacketRowState::Inserted;
  if (!inserted && aRow.State != TPacketRowState::Modified) return;
  for (const TRequiredField& r : aRequired) {
    const int i = aDelta.FieldIndex(QLatin1String(r.field));
    const bool given = i >= 0 && size_t(i) < aRow.Values.size() && !aRow.Values[size_t(i)].isUnassigned();
    // A modified row may leave a required field out, since it then keeps its stored value; an
    // inserted row may not. A field given as null or blanks is refused in both.
    if (!inserted && !given) continue;
    if (!given || aRow.Values[size_t(i)].isNull() || aRow.Values[size_t(i)].toString().trimmed().isEmpty())
      throw ESaveRefusal(1, QString::fromUtf16(r.text));
  }
}

void RefuseEmptyFields(const TDataPacket& aDelta, std::initializer_list<TRequiredField> aRequired) {
  for (const TPacketRow& row : aDelta.Rows) RefuseEmptyFields(aDelta, row, aRequired);
}

QString SystemParameterValue(TDatabase& db, const QString& id) {
  return ScalarText(db, QStringLiteral("SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = ?"), {id});
}

// Doubles the quotes inside the text: O'Brien becomes 'O''Brien'.
QString QuotedItem(const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

// Two values for column C give "C IN (?, ?)". The values are appended to params, so this condition
// must stand in the statement after the marks of those already there.
QString InCondition(const QString& column, const QStringList& values, std::vector<Variant>& params) {
  QStringList marks;
  for (const QString& v : values) {
    marks << QStringLiteral("?");
    params.emplace_back(v);
  }
  return QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}
