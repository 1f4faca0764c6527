// The save of a micro-pay journal row, as the checkout's carriers and the
// recharge payment keep it.
#pragma once
#include <QString>

class TClientDataSet;

enum class TJournalSave { Unchanged, Saved, Refused };

// Saves the journal's changes; a new row (F_ID "-1") takes the shop's next
// pay number first. Refused puts "保存支付信息失败：" and the server's words
// in oState.
TJournalSave SaveMicroPayJournal(TClientDataSet* aJournal, QString& oState);
