/*
 * Decides whether a card and the system disagree in a way the operator must judge, and asks which
 * balance to keep. SyncCardBalanceDialog first gets the warning; an empty one settles the matter
 * without a window. Otherwise it shows the warning with the card report, then asks for
 * confirmation. TMessageBoxRelabel renames the buttons of the first box through an
 * application-wide event filter.
 */
#include "foundation/sync_card_balance_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"

namespace {

const QString CrLf = QStringLiteral("\r\n");


bool IsThisShop(const QString& shop) { return shop == ComputerShopID; }

}  // namespace

// value() gives an empty text for a position beyond the list, so a short card record leaves blanks
// in the report.
QString SyncCardBalanceReport(const QStringList& d) {
  QString s = CrLf + CrLf + QStringLiteral(u"卡上数据如下:") + CrLf + QStringLiteral(u"卡号:[") + d.value(0) +
              QStringLiteral(u"] 姓名:[") + d.value(1) + QStringLiteral(u"]卡上余额:[") + d.value(6) +
              QStringLiteral(u"] 所属店号:[") + d.value(10) + QStringLiteral(u"]") + CrLf +
              QStringLiteral(u"上一次消费是[") + d.value(7) + QStringLiteral(u"]在[") + d.value(8) +
              QStringLiteral(u"]店消费[") + d.value(9) + QStringLiteral(u"]") + CrLf;
  if (!d.value(15).isEmpty())
    s += QStringLiteral(u"上一次充值是[") + d.value(15) + QStringLiteral(u"]在[") + d.value(16) +
         QStringLiteral(u"]店充值[") + d.value(17) + QStringLiteral(u"]") + CrLf;
  s += CrLf + QStringLiteral(u"请您选择[电脑系统中余额]和[卡上余额]进行同步的方式?") + CrLf +
       QStringLiteral(u"以电脑系统中的余额为准同步到卡上,请按[电脑->卡]!") + CrLf +
       QStringLiteral(u"以卡上的余额为准同步到电脑系统中,请按[卡->电脑]!") + CrLf +
       QStringLiteral(u"先取消本次刷卡返回核实具体情况,请按[返回]!");
  return s;
}

QString SyncCardBalanceWarning(const QStringList& d, TClientDataSet* aClient) {
  const QString sysDate = FieldText(aClient, QStringLiteral("F_LASTDATE"));
  TField* money = aClient ? aClient->FindField(QStringLiteral("F_CANCOSTMONEY")) : nullptr;
  // Without a client or the field, the system balance counts as zero.
  const Currency sysBalance = money ? money->AsCurrency() : Currency(0);
  const Currency cardBalance = Currency::parse(d.value(6));
  // The dates are compared as text, which follows time only if card and system write them in the
  // same year-first, zero-padded form.
  const QString lastCost = d.value(7), costShop = d.value(8);
  const QString lastRecharge = d.value(15), rechargeShop = d.value(16);
  // A recharge recorded after the system's last consumption, elsewhere, explains the difference.
  const bool rechargeUnexplained = sysDate > lastRecharge || IsThisShop(rechargeShop);

  if (!lastCost.isEmpty()) {
    if (sysDate > lastCost) return QStringLiteral(u"请注意：卡上记录的上一次消费日期比系统中更早, 存在严重问题");
    // After spending elsewhere a lower card balance is expected, so only a higher one is
    // questioned: system 100 and card 80 passes, card 150 does not.
    if (!IsThisShop(costShop) && sysBalance < cardBalance) {
      if (!lastRecharge.isEmpty())
        return rechargeUnexplained
                   ? QStringLiteral(u"请注意：上一次在其它店消费后没有在其它店充过值但余额变多了,存在严重问题")
                   : QString();
      return QStringLiteral(u"请注意：上一次在其它店消费过但余额变多了,确认是否在其它店有过充值");
    }
    // The last consumption was here, so the system should know it, and a difference in either
    // direction counts.
    if (IsThisShop(costShop) && sysBalance != cardBalance) {
      if (!lastRecharge.isEmpty())
        return rechargeUnexplained
                   ? QStringLiteral(u"请注意：上一次在本店消费后没有在其它店充过值但余额不符,存在严重问题")
                   : QString();
      return QStringLiteral(u"请注意：上一次在本店消费但余额不符,确认是否在其它店有过充值");
    }
    return QString();
  }
  // From here on the card holds no consumption date.
  if (!sysDate.isEmpty()) return QStringLiteral(u"请注意：此卡在系统中有消费记录但卡上没有记录, 存在严重问题");
  if (sysBalance == cardBalance) return QString();
  // A member row without F_ID gives no warning here, whatever the card balance.
  if (!IsThisShop(costShop))
    return FieldText(aClient, QStringLiteral("F_ID")).isEmpty()
               ? QString()
               : QStringLiteral(u"请注意：从未消费过但卡上余额不符, 确认是否又在其它店有过充值");
  return QStringLiteral(u"请注意：上一次在本店充值后从未消费过但卡上余额不符, 存在严重问题");
}

int SyncCardBalanceDialog(const QStringList& aCardData, TClientDataSet* aClient, QWidget* aOwner) {
  const QString warning = SyncCardBalanceWarning(aCardData, aClient);
  if (warning.isEmpty()) return SyncCardBalance::CardToSystem;
  int answer;
  {
    // The block ends the relabeller before the confirmation box opens. That box has the same
    // caption and must keep its plain Yes and No.
    TMessageBoxRelabel relabel(SyncCardBalanceCaption, {{ID::YES, QStringLiteral(u"电脑->卡&A")},
                                                        {ID::NO, QStringLiteral(u"卡->电脑&B")},
                                                        {ID::CANCEL, QStringLiteral(u"返回&C")}});
    // The third button, the way back, is the default, so pressing Enter at once changes nothing.
    answer = TMessageBoxHost::Current().MessageBox(aOwner, warning + SyncCardBalanceReport(aCardData),
                                                   SyncCardBalanceCaption,
                                                   MB::YESNOCANCEL | MB::ICONQUESTION | MB::DEFBUTTON3);
  }
  // Any other result, such as Cancel, counts as going back.
  if (answer != ID::YES && answer != ID::NO) return SyncCardBalance::Back;
  const int confirmed = TMessageBoxHost::Current().MessageBox(aOwner, SyncCardBalanceConfirmText,
                                                              SyncCardBalanceCaption,
                                                              MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2);
  // The button ids double as the answer: YES is 6, SystemToCard, and NO is 7, CardToSystem.
  return confirmed == ID::YES ? answer : SyncCardBalance::Back;
}

// ---- TMessageBoxRelabel ----

TMessageBoxRelabel::TMessageBoxRelabel(const QString& aCaption, std::vector<TLabel> aLabels)
    : FCaption(aCaption), FLabels(std::move(aLabels)) {
  // The box does not exist yet, so the filter sits on the application, where it sees the events of
  // every object in this thread.
  if (qApp) qApp->installEventFilter(this);
}

TMessageBoxRelabel::~TMessageBoxRelabel() {
  // After a match eventFilter has already removed the filter.
  if (qApp && FWatching) qApp->removeEventFilter(this);
}

bool TMessageBoxRelabel::eventFilter(QObject* aObject, QEvent* aEvent) {
  // Each path returns false, so the event still reaches its receiver and the box opens normally.
  if (aEvent->type() != QEvent::Show || !FWatching) return false;
  auto* box = qobject_cast<QMessageBox*>(aObject);
  if (box == nullptr || box->windowTitle() != FCaption) return false;
  // Buttons are found by their standard text, which must still be in place when the box is shown.
  for (QAbstractButton* b : box->buttons())
    for (const TLabel& l : FLabels)
      if (b->text() == MessageBoxButtonText(l.ButtonId)) b->setText(l.Text);
  FWatching = false;
  qApp->removeEventFilter(this);
  return false;
}
