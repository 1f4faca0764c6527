// The log row of a temporary approval and the server's check of an
// operator's approval. The workstation holds no operator password: the
// server checks the approver (password or enrolled approval print, state,
// role, grant right) and writes the row in one transaction.
#pragma once
#include <QString>
#include <memory>

class TClientDataSet;

inline const QString UserAccreditType = QStringLiteral(u"用户授权");
inline const QString StaffAccreditType = QStringLiteral(u"管理授权");
inline const QString FingerUserRemark = QStringLiteral(u"|指纹认证|用户授权|");
inline const QString FingerStaffRemark = QStringLiteral(u"|指纹认证|管理授权|");

// The server's answers (TTempAccreditRule.SaveChecked, oCheck).
enum class TAccreditCheck { Approved = 0, NoUser, WrongPassword, Stopped, NoGrant, LogFailed, Throttled };

// One approval request's log dataset (cdsTempAccredit) with its row.
class TTempAccreditLog {
 public:
  explicit TTempAccreditLog(bool aStaff);
  ~TTempAccreditLog();
  TClientDataSet* DataSet() const { return FData.get(); }

  // The right's name and the moment, the asking operator and the shop.
  void SetRight(const QString& aRightName);
  // Right aPopedom of aRights asked for: aChosen set and the right named in
  // the row. A value below 1 leaves aChosen, a right aRights lacks clears
  // it, each told in a message. The right's name, empty when refused.
  QString ChooseRight(TClientDataSet* aRights, int aPopedom, int& aChosen);
  void SetFrom(const QString& aFromForm);
  void SetSummary(const QString& aSummary);

  // An operator's approval checked and logged on the server; the text for
  // the dialog in oMessage (the password way's, or the fingerprint way's
  // with the name). On a refusal the row stays for another try.
  TAccreditCheck ApproveByUser(const QString& aName, const QString& aPassword, bool aByFingerPrint, int aPopedom,
                               QString& oMessage);
  // A staff approval (checked by the caller) logged; false with
  // "保存错误:" + the server's text.
  bool LogStaff(const QString& aWorkerLabel, bool aByFingerPrint, QString& oMessage);

 private:
  void NewID();
  std::unique_ptr<TClientDataSet> FData;
};

// The rights table row of position aPopedom in aRights (F_VALUE): its name,
// empty when there is none.
QString RightName(TClientDataSet* aRights, int aPopedom);
