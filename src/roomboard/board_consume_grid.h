// The consumption grid of the room boards (tab "上钟"): the open lines of
// cdsVConsumeState in the view the selection summary gives it, coloured
// by wait, room-bell entry and lateness, with its filter check boxes and
// its double click (dispatch of a waiting line, confirmation of a
// technician asked for from the room bell, change of technician).
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "platform/date_time.h"

class QCheckBox;
class QLabel;
class QTableView;
class TClientDataSet;
class TRoomBoardForm;

// What the colours read of one line.
struct TConsumeLineFacts {
  double StartTimes = 0;
  QString ShowWorkerID, UserID, GoodsID, CostTimes;
  std::optional<TDateTime> Enter, Start;
};

struct TConsumeColorRules {
  int OverTimeByBeginClock = 0;
  QString CheckInStartGoods;
  QStringList DefaultQueueGoods;  // the ids of DefaultQueueGoodsId
  TDateTime Now;
};

namespace ConsumeGridColors {
inline const QColor Waiting{0xE8, 0xAB, 0xCB};   // a line waits for 男/女/随意
inline const QColor RoomBell{0xC6, 0xA9, 0xFF};  // entered from a room bell
inline const QColor Late{0xFE, 0xE3, 0xAE};      // late and not started
inline const QColor LateQueue{0xC2, 0x43, 0x43}; // late, check-in or queue item
inline const QColor Hasten{0xC0, 0xC0, 0xC0};    // F_CostTimes ending with 催
}  // namespace ConsumeGridColors

// The line waits for dispatch / was entered from a room bell / is late.
bool ConsumeLineWaits(const TConsumeLineFacts& aLine);
bool ConsumeLineFromRoomBell(const TConsumeLineFacts& aLine);
bool ConsumeLineLate(const TConsumeLineFacts& aLine, const TConsumeColorRules& aRules);
// The background of a cell; none keeps the normal colours.
std::optional<QColor> ConsumeCellColor(const TConsumeLineFacts& aLine, const TConsumeColorRules& aRules, bool aCostTimesColumn);
// The rules from the shop and system parameters, at aNow.
TConsumeColorRules CurrentConsumeColorRules(TDateTime aNow);

class TConsumeGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;
  // The columns' field names in order.
  static const QStringList& Fields();

  // Reads the dataset's present view anew.
  void Load(TClientDataSet* aLines, const TConsumeColorRules& aRules);

  struct TRow {
    QStringList Texts;
    TConsumeLineFacts Facts;
    QString LineID, ReceiveID, WorkerID, HeadShipID, RoomID, RoomShowID, MinisterID, GoodsID;
    bool Named = false;
    double Sum = 0;
  };
  const std::vector<TRow>& Rows() const { return FRows; }

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

 private:
  std::vector<TRow> FRows;
  TConsumeColorRules FRules;
};

class TBoardConsumeGrid : public QWidget {
  Q_OBJECT

 public:
  explicit TBoardConsumeGrid(TRoomBoardForm& aBoard, QWidget* aParent = nullptr);

  // The grid from the board's lines again (after a refresh or a summary).
  void Reload();
  // The double click on a row.
  void LineDoubleClicked(int aRow);

  TConsumeGridModel* Model() const { return FModel; }
  QTableView* cxgrdbtblvwMain = nullptr;
  QCheckBox *cbOnlySelectRoom = nullptr, *cbFilterMinister = nullptr;
  QLabel* lblFooter = nullptr;

 private:
  TRoomBoardForm& FBoard;
  TConsumeGridModel* FModel = nullptr;
};

// The room-bell line confirmed: the logged-in operator becomes its
// operator. Through a temporary authorisation (aCardID empty) or by a
// manager card checked on the server. False (after telling the operator)
// when refused or failed.
bool ConfirmLineOperator(TRoomBoardForm& aBoard, const QString& aLineID, const QString& aCardID);
// The voice announcement of a confirmed line.
void AnnounceLineTechnician(TRoomBoardForm& aBoard, const QString& aWorkerID, const QString& aHeadShipID, const QString& aRoomShowID,
                            const QString& aGoodsID, bool aIsNamed);
