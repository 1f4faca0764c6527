// The question asked when a member card's balance differs from the
// system's: the warning explains the mismatch from the card's history, and
// the operator chooses the side that is right. Nothing is changed here.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;
class TClientDataSet;

// Answers of SyncCardBalanceDialog.
namespace SyncCardBalance {
constexpr int SystemToCard = 6;  // "电脑->卡": the system's balance is written to the card
constexpr int CardToSystem = 7;  // "卡->电脑": the card's balance is taken into the system
constexpr int Back = 2;          // "返回": neither
}  // namespace SyncCardBalance

inline const QString SyncCardBalanceCaption = QStringLiteral(u"岚舟软件提示: 电脑系统中和卡上的余额不符");
inline const QString SyncCardBalanceConfirmText =
    QStringLiteral(u"此卡存在以上问题，没核实清楚的情况下继续操作可能会产生严重后果，确认要继续吗？");

// The card report shown below the warning. aCardData by position: 0 card
// number, 1 name, 6 balance, 7/8/9 last consumption date, shop, amount, 10
// the card's shop, 15/16/17 last recharge date, shop, amount.
QString SyncCardBalanceReport(const QStringList& aCardData);
// The warning for the card against the member row at aClient's cursor
// (F_LASTDATE, F_CANCOSTMONEY, F_ID); empty when there is none. A shop is
// this shop when it equals ComputerShopID. Raises ECurrencyError when the
// card balance is not a number.
QString SyncCardBalanceWarning(const QStringList& aCardData, TClientDataSet* aClient);
// 6, 7 or 2. Without a warning the answer is 7 and nothing is shown;
// otherwise the operator answers the question and confirms the choice.
int SyncCardBalanceDialog(const QStringList& aCardData, TClientDataSet* aClient, QWidget* aOwner);

// While it lives, the next message box shown with the given caption gets
// its buttons relabelled (by the standard label they carry); then it stops
// watching.
class TMessageBoxRelabel : public QObject {
 public:
  struct TLabel {
    int ButtonId;  // ID::YES, ...
    QString Text;
  };
  TMessageBoxRelabel(const QString& aCaption, std::vector<TLabel> aLabels);
  ~TMessageBoxRelabel() override;

 protected:
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  QString FCaption;
  std::vector<TLabel> FLabels;
  bool FWatching = true;
};
