/*
 * Holds two fixed tables for the main window's reminder labels and the rules that read them. On a
 * refresh, a row's key yields a count through the caller's function, and the count becomes the
 * label's text if the right allows it. On a click, the label's name is looked up in the second
 * table, which decides between a command, a refusal and nothing at all. The tables are linked to
 * the window by label names only, so a name must be spelled the same in both tables and in the
 * window.
 */
#include "mainwindow/reminder_labels.h"

#include "foundation/base_form.h"

const std::vector<TReminderRow>& ReminderRows() {
  using R = TReminderRightTest;
  // The numbers after a text are the right and the time of its test. A row that gives neither is
  // shown to everyone, as right 0 with None passes.
  static const std::vector<TReminderRow> rows = {
      {QStringLiteral("AworkClientBirthday"), QStringLiteral("lblBirthday"), QStringLiteral(u"您最近有%s会员生日快到了!")},
      {QStringLiteral("AworkPromotion"), QStringLiteral("lblClinetPromotionProcess"), QStringLiteral(u"今天有充值促销待完成!"), 264,
       R::BeforeCount},
      {QStringLiteral("AworkStorageLess"), QStringLiteral("lblStorage"), QStringLiteral(u"您最近有%s产品库存快不足了!")},
      // Counted by the open-bill list of the shoe-care edition.
      {QString(), QStringLiteral("lblReceive"), QStringLiteral(u"您最近有%s单货客人要来取了!")},
      {QStringLiteral("AworkWorkerBirthday"), QStringLiteral("lblWorkerBirthday"), QStringLiteral(u"您最近有%s员工生日快到了!")},
      {QStringLiteral("AworkWorkerYear"), QStringLiteral("lblWorkerYear"), QStringLiteral(u"您当月有%s位员工满周年了!")},
      {QStringLiteral("AworkClientCommemorateData"), QStringLiteral("lblCommemorate"), QStringLiteral(u"您最近有%s会员的重要提醒!")},
      {QStringLiteral("AworkWorkerCommemorateData"), QStringLiteral("lblWorkerCommemorate"),
       QStringLiteral(u"您最近有%s员工的重要提醒!")},
      {QStringLiteral("AworkClientMatureData"), QStringLiteral("lblClientMature"), QStringLiteral(u"您最近有%s会员的到期提醒!")},
      {QStringLiteral("AworkWorkerDimission"), QStringLiteral("lblWorkerDimission"), QStringLiteral(u"您最近有%s职员离职!")},
      {QStringLiteral("AworkDyeBurnData"), QStringLiteral("lblDyeBurn"), QStringLiteral(u"您最近有%s资料卡生日到了!")},
      {QStringLiteral("AworkClientVisit"), QStringLiteral("lblConnectDate"), QStringLiteral(u"您最近有%s客户需要联系!")},
      {QStringLiteral("AworkClientNotComeDays"), QStringLiteral("lblNotComeDays"), QStringLiteral(u"您有%s会员多天未到店消费了!")},
      {QStringLiteral("AworkExpensesData"), QStringLiteral("lblExpenses"), QStringLiteral(u"您有%s条员工费用需要处理!"), 199,
       R::AfterCount},
      {QStringLiteral("AworkTalkData"), QStringLiteral("lblTalk"), QStringLiteral(u"您有%s条员工谈话需要处理!"), 203, R::AfterCount},
      {QStringLiteral("AworkClientVisit"), QStringLiteral("lblContact"), QStringLiteral(u"您有需要回访的记录%s条!"), 122,
       R::AfterCount},
      {QStringLiteral("AwokeMemberIdeaData"), QStringLiteral("lblMemberIdea"), QStringLiteral(u"您最近有%s个客户投诉没有回复!")},
      {QStringLiteral("AwokeWorkerLeaveData"), QStringLiteral("lblWorkerLeaveAwoke"),
       QStringLiteral(u"您最近有%s个职员的请假将要到期!"), 101, R::BeforeCount},
      {QStringLiteral("AwokeArrearageData"), QStringLiteral("lblBackArrearage"), QStringLiteral(u"您最近有%s笔欠款快要到期了!")},
      {QStringLiteral("AwokeCardChangeData"), QStringLiteral("lblChangeReplaceCard"),
       QStringLiteral(u"您最近有%s个老会员转卡/换卡了!"), 101, R::BeforeCount},
      {QStringLiteral("AworkClientConsumeCountData"), QStringLiteral("lblClientVisitiorsAnalysis"),
       QStringLiteral(u"您最近有%s个会员高频率消费!")},
  };
  return rows;
}

const std::vector<TReminderClick>& ReminderClicks() {
  // The fields are Right, OrRight, NeedsText, RightAfterText and Command. An entry with right 0 is
  // not checked here, and one without a command runs the command named like the label.
  static const std::vector<TReminderClick> clicks = {
      {QStringLiteral("lblBirthday"), 167, 0, true},
      {QStringLiteral("lblClinetPromotionProcess"), 0, 0, false},
      {QStringLiteral("lblStorage"), 53, 0, true, true},
      {QStringLiteral("lblReceive"), 0, 0, true},
      {QStringLiteral("lblWorkerBirthday"), 0, 0, true},
      {QStringLiteral("lblWorkerYear"), 0, 0, true},
      {QStringLiteral("lblCommemorate"), 167, 0, false},
      {QStringLiteral("lblWorkerCommemorate"), 0, 0, true},
      {QStringLiteral("lblClientMature"), 167, 0, false},
      {QStringLiteral("lblWorkerDimission"), 107, 0, false},
      {QStringLiteral("lblDyeBurn"), 0, 0, true},
      {QStringLiteral("lblConnectDate"), 122, 0, true},
      {QStringLiteral("lblNotComeDays"), 167, 0, true},
      {QStringLiteral("lblExpenses"), 199, 0, false},
      {QStringLiteral("lblTalk"), 203, 0, false},
      {QStringLiteral("lblContact"), 203, 0, false},
      {QStringLiteral("lblMemberIdea"), 59, 0, false},
      {QStringLiteral("lblWorkerLeaveAwoke"), 101, 0, false},
      {QStringLiteral("lblBackArrearage"), 126, 0, true},
      {QStringLiteral("lblChangeReplaceCard"), 118, 117, false},
      {QStringLiteral("lblClientVisitiorsAnalysis"), 0, 0, true},
      {QStringLiteral("lblWorkerNotAttendanceDays"), 0, 0, false},
      // These run main-window commands, which test their own rights.
      {QStringLiteral("lblPromoteClient"), 0, 0, false, false, QStringLiteral("mmiPromoteClient")},
      {QStringLiteral("lblExceptCheckout"), 0, 0, false, false, QStringLiteral("N95")},
      {QStringLiteral("lblExceptSupplement"), 0, 0, false, false, QStringLiteral("N94")},
  };
  return clicks;
}

// The result points into the static table, so it stays valid while the program runs; null means
// the label has no entry.
const TReminderClick* FindReminderClick(const QString& aLabel) {
  for (const TReminderClick& c : ReminderClicks())
    if (c.Label == aLabel) return &c;
  return nullptr;
}

QString ReminderRowText(const TReminderRow& aRow, const QString& aPopedom,
                        const std::function<std::optional<int>(const QString& aKey)>& aCount) {
  QString refusal;
  // The refusal text is dropped here: a refresh leaves the label empty without telling the
  // operator why.
  const auto granted = [&] { return aRow.Right == 0 || CheckPopedom(aPopedom, aRow.Right, refusal); };
  if (aRow.Key.isEmpty()) return {};
  // Tested first to spare the count request: without right 264 the key AworkPromotion is never
  // asked for. An AfterCount row such as lblExpenses is counted first and then held back.
  if (aRow.RightTest == TReminderRightTest::BeforeCount && !granted()) return {};
  const std::optional<int> count = aCount(aRow.Key);
  // No answer, zero and negative counts all give an empty text, which also clears a label filled
  // earlier once the caller sets it.
  if (!count || *count <= 0) return {};
  if (aRow.RightTest == TReminderRightTest::AfterCount && !granted()) return {};
  // Works on a copy, as the row is shared. A count of 5 turns "您有%s条员工费用需要处理!" into
  // "您有5条员工费用需要处理!"; a text without %s, like the promotion's, stays as it is.
  QString text = aRow.Text;
  return text.replace(QLatin1String("%s"), QString::number(*count));
}

QString ReminderClickCommand(const QString& aLabel, bool aHasText, const QString& aPopedom, QString& aRefusal) {
  aRefusal.clear();
  const TReminderClick* click = FindReminderClick(aLabel);
  // A label without an entry needs no right here: it runs the command of its own name, but only
  // while it shows a text.
  if (!click) return aHasText ? aLabel : QString();
  const auto granted = [&] {
    if (click->Right == 0) return true;
    QString other;
    // For lblChangeReplaceCard right 117 is tried first and suffices alone. Its refusal goes into
    // a throwaway string, so that aRefusal can only speak of 118.
    if (click->OrRight != 0 && CheckPopedom(aPopedom, click->OrRight, other)) return true;
    return CheckPopedom(aPopedom, click->Right, aRefusal);
  };
  // The order decides whether an empty label refuses or stays silent. lblBackArrearage tests right
  // 126 first, so a click on it is refused even when it is empty; lblStorage has RightAfterText
  // set, so without text it returns before right 53 is tested.
  if (!click->RightAfterText && !granted()) return {};
  if (click->NeedsText && !aHasText) return {};
  if (click->RightAfterText && !granted()) return {};
  return click->Command.isEmpty() ? aLabel : click->Command;
}
