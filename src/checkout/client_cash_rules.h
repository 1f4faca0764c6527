// The rules of the customer-facing second screen without its window: where
// it goes, the evaluation panel's geometry in each mode, which technicians
// the guest rates, the satisfaction money of a rating, the bad-evaluation
// message, and the pay-order poll that hands a member who confirmed the
// bill's code on the phone to the card dialog or the QR-code checkout.
#pragma once
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/currency.h"
#include "platform/date_time.h"

class TClientDataSet;
class Variant;

// ---- Placement ----------------------------------------------------------

// The screen's rectangle: the whole screen aMonitor names (counted from 0)
// when there is one (oOnMonitor true), else the size of the main window's
// screen just right of the main window's frame.
QRect ClientCashScreenGeometry(int aMonitor, const std::vector<QRect>& aScreens, const QRect& aMainFrame,
                               bool* oOnMonitor = nullptr);

// ---- Evaluation ---------------------------------------------------------

enum class TEvaluationMode { Plain, WholeBill, PerTechnician, Unchanged };
TEvaluationMode EvaluationModeOf(bool aCombineDeduct, int aEvaluationType);

// One technician line the guest rates.
struct TRatedWorker {
  QString ConsumeWorkerID, GoodsID, GoodsName, WorkerID, ShowWorkerID;
  bool Named = false;
};
// The rows of a consumption-worker packet; with aRatedOnly the rows of a
// job title of type 1 (aHeadShips) and of items missing from aGoods or
// without a start count are dropped.
std::vector<TRatedWorker> RatedWorkers(const Variant& aPacket, TClientDataSet* aHeadShips, TClientDataSet* aGoods,
                                       bool aRatedOnly);

struct TEvaluationButton {
  int Tag = 0;
  QString Caption;  // the evaluation name
  QRect Geometry;
  int FontSize = 0;
};
struct TEvaluationRow {
  QRect Photo, Label;
  int LabelTag = 0, LabelFontSize = 0;
  QString Caption, PhotoFile;  // the item's name; "ShowPhoto/WorkersImg/<show id>.jpg"
};
struct TEvaluationPanel {
  bool Built = false;
  QSize Size;
  std::vector<TEvaluationButton> Buttons;
  std::vector<TEvaluationRow> Rows;
};
// One row of buttons (plain and whole-bill modes), aW x aH each under a
// caption aC high; at least 400 wide.
TEvaluationPanel BillEvaluationPanel(const QStringList& aNames, int aW, int aH, int aC);
// One row per technician line: photo, item name and a button per name.
TEvaluationPanel TechnicianEvaluationPanel(const QStringList& aNames, const std::vector<TRatedWorker>& aRows, int aW,
                                           int aH, int aC);
// The panel centred in a window of aWindow.
QRect CentredIn(QSize aPanel, QSize aWindow);

// The money of rating aEffect on a line of aGoodsID: F_MONEY of the last
// satisfaction-card row of that evaluation whose "&" list of items holds
// the item; 0 without one.
Currency SatisfactionMoney(TClientDataSet* aSatisfyCards, const QString& aEffect, const QString& aGoodsID);
// Writes it for the line technician (a new row or the existing one's new
// amount); the server's message is not shown.
void WriteSatisfactionMoney(const QString& aConsumeWorkerID, Currency aMoney);

bool IsBadEvaluation(const QString& aName);
// "<worker id>[+]<item name> " for every row with a worker.
QString EvaluatedWorkersText(const std::vector<TRatedWorker>& aRows);
// aTemplate with its fields filled, each wherever it stands, letter case
// ignored.
QString BadEvaluationMessage(const QString& aTemplate, const QString& aCheckOutID, const QString& aWorkers,
                             TDateTime aNow, const QString& aEffect, const QString& aShopID);

// ---- Pay-order poll -----------------------------------------------------

// The order the bill's code stands for: the reception's id, or the
// temporary order of the code of a bill not saved yet.
QString PollOrderID(TClientDataSet* aReceive, const QString& aUnsavedOrderID);

struct TPayOrderPoll {
  // The card of several; empty when none was chosen.
  std::function<QString(const QStringList& aIDs)> ChooseCard;
  // The open card dialog takes the member; false when none is open.
  std::function<bool(const QString& aClientID)> CardDialogTakes;
  // The cashier's QR-code checkout against the member; its errors propagate.
  std::function<void(const QString& aClientID)> CheckOut;
  // The pay library is missing.
  std::function<void(const QString& aText)> Notice;
  // The cashier's pay-order id; null skips the server path.
  QString* PayOrderID = nullptr;

  // One tick for order aOrderID (cloud or server by the shop's mode).
  void Tick(const QString& aOrderID);

 private:
  void HandOver(QString aIDs, bool aToDialog);
};
