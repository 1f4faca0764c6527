/*
 * Works out what the guest's second screen shows and what its pay poll does, as plain functions
 * and one struct of callbacks. For a rating, RatedWorkers turns a server packet into lines, the
 * panel builders lay out buttons for them, and SatisfactionMoney looks up an amount that
 * WriteSatisfactionMoney can store. TPayOrderPoll::Tick asks the cloud or the server who confirmed
 * an order, and HandOver passes that member on through the callbacks.
 */
#include "checkout/client_cash_rules.h"

#include <algorithm>

#include "checkout/checkout_rows.h"
#include "foundation/log4wexo.h"
#include "foundation/system_parameter.h"
#include "online/quorna_pay_order.h"
#include "pay/orders/wexo_pay_library.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/satisfy_card_rule_client.h"

using checkout::Str;

// ---- Placement ----------------------------------------------------------

QRect ClientCashScreenGeometry(int aMonitor, const std::vector<QRect>& aScreens, const QRect& aMainFrame,
                               bool* oOnMonitor) {
  const bool on = aMonitor >= 0 && size_t(aMonitor) < aScreens.size();
  if (oOnMonitor) *oOnMonitor = on;
  if (on) return aScreens[size_t(aMonitor)];
  // Without a named monitor the size comes from the screen that holds the frame's centre, else
  // from the frame itself, else 1024 x 768. A frame at 0,0 of 1920 x 1080 puts the result at x =
  // 1920, since QRect::right() is left + width - 1.
  QSize size = aMainFrame.size();
  for (const QRect& s : aScreens)
    if (s.contains(aMainFrame.center())) size = s.size();
  if (size.isEmpty()) size = QSize(1024, 768);
  return QRect(QPoint(aMainFrame.right() + 1, aMainFrame.top()), size);
}

// ---- Evaluation ---------------------------------------------------------

TEvaluationMode EvaluationModeOf(bool aCombineDeduct, int aEvaluationType) {
  // The type counts only while aCombineDeduct is set. Any type but 1 and 2 then gives Unchanged,
  // not Plain, so callers must handle that value separately.
  if (!aCombineDeduct) return TEvaluationMode::Plain;
  if (aEvaluationType == 1) return TEvaluationMode::WholeBill;
  if (aEvaluationType == 2) return TEvaluationMode::PerTechnician;
  return TEvaluationMode::Unchanged;
}

namespace {

// Rows of aData whose aField is aValue exist (a cursor of its own).
bool HasRowWith(TClientDataSet* aData, const QString& aField, const QString& aValue, TClientDataSet& oCursor) {
  if (!aData || !aData->Active()) return false;
  // The clone keeps aData's current row where it is. After a hit oCursor stands on the found row,
  // and RatedWorkers reads further fields from it.
  oCursor.CloneCursor(aData, true);
  return checkout::LocateText(&oCursor, aField, aValue);
}

}  // namespace

std::vector<TRatedWorker> RatedWorkers(const Variant& aPacket, TClientDataSet* aHeadShips, TClientDataSet* aGoods,
                                       bool aRatedOnly) {
  std::vector<TRatedWorker> rows;
  if (aPacket.isEmptyOrNull()) return rows;
  TClientDataSet data;
  data.SetData(aPacket);
  // Packets without F_CONSUMEWORKERID carry the line technician's id in F_ID, so the choice is
  // made once for the whole packet.
  const bool hasConsumeWorker = data.FindField(QStringLiteral("F_CONSUMEWORKERID")) != nullptr;
  for (data.First(); !data.Eof(); data.Next()) {
    TRatedWorker w;
    w.ConsumeWorkerID = Str(&data, hasConsumeWorker ? QStringLiteral("F_CONSUMEWORKERID") : QStringLiteral("F_ID"));
    w.GoodsID = Str(&data, QStringLiteral("F_GOODSID"));
    w.GoodsName = Str(&data, QStringLiteral("F_GOODNAME"));
    w.WorkerID = Str(&data, QStringLiteral("F_WORKERID"));
    w.ShowWorkerID = Str(&data, QStringLiteral("F_SHOWWORKERID"));
    w.Named = checkout::Int(&data, QStringLiteral("F_ISNAMED")) == 1;
    if (aRatedOnly) {
      TClientDataSet cursor;
      const QString headShip = Str(&data, QStringLiteral("F_CONSUMEWORKERHEADSHIPID"));
      // The two lookups treat a missing row in opposite ways: a job title that is empty or not in
      // aHeadShips keeps the line, while an item not in aGoods drops it. With aRatedOnly set, a
      // null or closed aGoods therefore gives an empty result.
      if (!headShip.isEmpty() && HasRowWith(aHeadShips, QStringLiteral("F_ID"), headShip, cursor) &&
          checkout::Int(&cursor, QStringLiteral("F_TYPE")) == 1)
        continue;
      TClientDataSet goods;
      if (!HasRowWith(aGoods, QStringLiteral("F_ID"), w.GoodsID, goods) ||
          checkout::Int(&goods, QStringLiteral("F_STARTTIMES")) == 0)
        continue;
    }
    rows.push_back(w);
  }
  return rows;
}

TEvaluationPanel BillEvaluationPanel(const QStringList& aNames, int aW, int aH, int aC) {
  TEvaluationPanel p;
  const int n = int(aNames.size());
  if (n == 0) return p;
  p.Built = true;
  int width = n * (aW + 30) + 30;
  // Narrow panels are stretched by widening the buttons, while the gaps stay 30. Two buttons of
  // 100 need 2 * 130 + 30 = 290, so aW becomes (400 - 60 - 30) / 2 = 155, and 2 * 185 + 30 fills
  // the 400 again.
  if (width < 400) {
    width = 400;
    aW = (400 - 30 * n - 30) / n;
  }
  p.Size = QSize(width, aH + aC + 60);
  for (int i = 0; i < n; ++i)
    p.Buttons.push_back({i, aNames[i], QRect(30 + i * (aW + 30), aC + 30, aW, aH), aH / 6});
  return p;
}

TEvaluationPanel TechnicianEvaluationPanel(const QStringList& aNames, const std::vector<TRatedWorker>& aRows, int aW,
                                           int aH, int aC) {
  TEvaluationPanel p;
  const int n = int(aNames.size()), r = int(aRows.size());
  if (r == 0) return p;
  p.Built = true;
  // The 415 is the 400 wide label plus a gap of 15. The last button ends 15 before the right edge,
  // so this sum must change together with the button rectangles below.
  p.Size = QSize(aW + n * (aW + 15) + 415, r * (aH + 15) + aC + 30);
  for (int g = 0; g < r; ++g) {
    const int top = g * (aH + 15) + aC + 15;
    TEvaluationRow row;
    row.Photo = QRect(15, top, aW, aH);
    row.PhotoFile = QStringLiteral("ShowPhoto/WorkersImg/") + aRows[size_t(g)].ShowWorkerID + QStringLiteral(".jpg");
    row.Label = QRect(aW + 15, top, 400, aH);
    // Label tags start above the button tags, which run from 0 to n * r - 1. With r = 2 and n = 3
    // the buttons use 0 to 5 and the labels 8 and 9. For a button, tag / n gives the row and tag %
    // n the evaluation.
    row.LabelTag = g + r * (n + 1);
    row.LabelFontSize = aH * 3 / 7;
    row.Caption = aRows[size_t(g)].GoodsName;
    p.Rows.push_back(row);
    for (int i = 0; i < n; ++i)
      p.Buttons.push_back({i + n * g, aNames[i], QRect(aW + (aW + 15) * i + 415, top, aW, aH), aH / 6});
  }
  return p;
}

QRect CentredIn(QSize aPanel, QSize aWindow) {
  return QRect(QPoint((aWindow.width() - aPanel.width()) / 2, (aWindow.height() - aPanel.height()) / 2), aPanel);
}

Currency SatisfactionMoney(TClientDataSet* aSatisfyCards, const QString& aEffect, const QString& aGoodsID) {
  Currency money;
  if (!aSatisfyCards || !aSatisfyCards->Active()) return money;
  TClientDataSet cards;
  cards.CloneCursor(aSatisfyCards, true);
  for (cards.First(); !cards.Eof(); cards.Next()) {
    if (Str(&cards, QStringLiteral("F_EFFECT")) != aEffect) continue;
    const QStringList items = Str(&cards, QStringLiteral("F_CONTACTITEM")).trimmed().split(u'&');
    // The loop goes on after a hit, which is what lets a later row win. Whole list entries are
    // compared, so "12&30" matches item 12 but not item 1.
    if (items.contains(aGoodsID)) money = checkout::Money(&cards, QStringLiteral("F_MONEY"));
  }
  return money;
}

void WriteSatisfactionMoney(const QString& aConsumeWorkerID, Currency aMoney) {
  TSatisfyCardRuleClient cards;
  QString message;
  if (cards.CheckByConsumeWorkerID(aConsumeWorkerID))
    cards.UpdateWorkerSatisfied(aConsumeWorkerID, aMoney, message);
  else
    cards.InsertIntoWorkerSatisfied(aConsumeWorkerID, aMoney, message);
}

bool IsBadEvaluation(const QString& aName) { return aName.contains(u'不') || aName.contains(u'差'); }

QString EvaluatedWorkersText(const std::vector<TRatedWorker>& aRows) {
  QString text;
  for (const TRatedWorker& w : aRows) {
    if (w.WorkerID.isEmpty()) continue;
    text += w.WorkerID + (w.Named ? QStringLiteral("+") : QString()) + w.GoodsName + u' ';
  }
  return text;
}

QString BadEvaluationMessage(const QString& aTemplate, const QString& aCheckOutID, const QString& aWorkers,
                             TDateTime aNow, const QString& aEffect, const QString& aShopID) {
  QString m = aTemplate;
  m.replace(QStringLiteral(u"[结账单号]"), aCheckOutID, Qt::CaseInsensitive);
  m.replace(QStringLiteral(u"[工号消费项目]"), aWorkers, Qt::CaseInsensitive);
  // In this format mm is the month and nn the minutes.
  m.replace(QStringLiteral(u"[时间]"), aNow.FormatDateTime(QStringLiteral(u"yyyy年mm月dd日hh:nn")), Qt::CaseInsensitive);
  m.replace(QStringLiteral(u"[差评]"), aEffect, Qt::CaseInsensitive);
  m.replace(QStringLiteral(u"[店号]"), aShopID, Qt::CaseInsensitive);
  return m;
}

// ---- Pay-order poll -----------------------------------------------------

QString PollOrderID(TClientDataSet* aReceive, const QString& aUnsavedOrderID) {
  if (!aReceive || !aReceive->Active() || aReceive->IsEmpty()) return QString();
  // An id containing the marker for a new bill is no real order number yet, so the poll asks for
  // the temporary order instead.
  const QString id = Str(aReceive, QStringLiteral("F_ID"));
  return id.contains(QStringLiteral(u"新增")) ? aUnsavedOrderID : id;
}

void TPayOrderPoll::Tick(const QString& aOrderID) {
  if (aOrderID.isEmpty()) return;
  if (ShopParameter.EnableOnlineMemberService) {
    QString ids;
    try {
      ids = TQuornaPayOrder().GetClientCheckout(aOrderID, ShopParameter.CheckCheckoutCodeTime);
    } catch (const std::exception& e) {
      // Asked again on the next tick, as the card dialog does.
      LogError(QStringLiteral("TClientCashForm.GetClientCheckout: ") + QString::fromUtf8(e.what()));
      // PayOrderID keeps its value here, unlike on the server path, where a failed query empties
      // it.
      return;
    }
    if (ids.isEmpty() || ids == u"null") return;
    // The cloud's pay order is the bill's order id, finished after the checkout.
    if (PayOrderID) *PayOrderID = aOrderID;
    // The pay-order id is filled before this call because CheckOut may run inside it. The false
    // skips the card dialog.
    HandOver(ids, false);
    return;
  }
  if (!PayOrderID) return;
  TWexoPaySession pay;
  if (!pay.Loaded()) {
    if (Notice) Notice(WexoPayMissingText);
    return;
  }
  QString payOrder;
  try {
    payOrder = pay.CheckHaveOrder(aOrderID, ShopParameter.CheckCheckoutCodeTime).value_or(QString());
  } catch (const std::exception& e) {
    LogError(QStringLiteral("TClientCashForm.WexoPayCheckHaveOrder: ") + QString::fromUtf8(e.what()));
    // Failure is treated as no order: the empty text is still written to *PayOrderID, which clears
    // an id left by an earlier tick, and the tick ends there.
    payOrder.clear();
  }
  *PayOrderID = payOrder;
  if (payOrder.isEmpty()) return;
  const QString ids = pay.GetClientIDByPayOrderID(payOrder).value_or(QString());
  if (ids.isEmpty()) return;
  HandOver(ids, true);
}

void TPayOrderPoll::HandOver(QString aIDs, bool aToDialog) {
  if (aIDs.contains(u',') && ChooseCard) {
    const QString chosen = ChooseCard(aIDs.split(u',', Qt::SkipEmptyParts));
    if (!chosen.isEmpty()) aIDs = chosen;
  }
  // The dialog is asked first, and CheckOut runs only when it did not take the member, so one
  // confirmation is not handled twice.
  if (aToDialog && CardDialogTakes && CardDialogTakes(aIDs)) return;
  if (CheckOut) CheckOut(aIDs);
}
