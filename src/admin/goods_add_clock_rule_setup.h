// The add-clock rules as the set-up windows keep them: which item an
// extension of a service on the bill books. Widget free:
// goods_add_clock_rule_forms.h is thin above.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString AddClockRuleSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");
inline const QString NewAddClockRuleID = QStringLiteral("-1");
// The windows' stored column widths and box states, in the current folder.
QString AddClockRuleStoreFileName();

// The editor's rule (cdsGoodsAddClockRule).
class TGoodsAddClockRuleRecord {
 public:
  explicit TGoodsAddClockRuleRecord(TClientDataSet* aRule) : FRule(aRule) {}

  // Loads the rule; "-1" appends a new one with "非点钟" ticked.
  void SetID(const QString& aID);
  QString ID() const { return FID; }
  // "保存": a new rule numbered (kind 163) for the workstation's shop and
  // stored as it shows. False with the message of a refusal; oSent tells
  // whether there was anything to send.
  bool Save(QString& oText, bool& oSent);

 private:
  TClientDataSet* FRule;
  QString FID = NewAddClockRuleID;
};

// "删除规则" of the list: the current rule sent as a delete; a refusal
// restores it and gives the message.
bool DeleteAddClockRule(TClientDataSet* aRules, QString& oText);
