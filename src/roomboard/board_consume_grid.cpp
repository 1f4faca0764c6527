/*
 * Shows the board's consumption lines in a coloured table with a count and total, and acts on a
 * double-clicked line. Reload copies cdsVConsumeState into the model, which keeps the finished
 * cell texts together with the facts and rules used for colouring. LineDoubleClicked tests those
 * same facts in the order of the colours: a waiting line goes to dispatch, a room-bell line is
 * confirmed under an operator and announced, and a late line opens the change-technician dialog.
 * The check boxes are restored from an ini file, and a toggle refreshes the selection summary
 * before the grid reloads.
 */
#include "roomboard/board_consume_grid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "roomboard/board_clock_commands.h"
#include "foundation/board_fields.h"
#include "rights/temp_accredit.h"
#include "roomboard/board_technician_services.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_menu.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/lost_answer.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using BoardFields::IsOpen;
using BoardFields::Text;

namespace {

// A line with this F_USERID counts as a room-bell line until ConfirmLineOperator has put an
// operator in its place.
const QString RoomBellUser = QStringLiteral("沐铃匣1");

// The boards' setting store, where the grid keeps its check boxes.
QString ConsumeGridIniPath() { return WexoAppPath() + QStringLiteral("/GridIni/RoomState.ini"); }

// Searches through a cloned cursor, so the shared job-title data set keeps its current row. An
// unknown or empty id gives an empty text.
QString HeadShipName(const QString& aID) {
  TClientDataSet* heads = CdsDSSM ? CdsDSSM->cdsHeadShip() : nullptr;
  if (!IsOpen(heads) || aID.isEmpty()) return QString();
  TClientDataSet view;
  view.CloneCursor(heads, true);
  return view.Locate(QStringLiteral("F_ID"), Variant(aID)) ? Text(&view, QStringLiteral("F_NAME")) : QString();
}

// In these formats nn stands for minutes, since mm would mean the month. A missing time gives an
// empty cell.
QString TimeOf(const std::optional<TDateTime>& aTime, const char* aFormat) {
  return aTime ? aTime->FormatDateTime(QString::fromLatin1(aFormat)) : QString();
}

// The steps after a line changed its operator.
bool AfterOperatorChanged(TRoomBoardForm& aBoard) {
  // The line is already stored when this runs. A false result therefore does not undo the change;
  // it only keeps the caller from announcing the technician and reloading.
  TConsumeRuleClient().AsyncNotifyGenerateRoom(CurrentShopID);
  if (!TWorkerQueueRuleClient().UpdateState(aBoard.ThisShopID)) {
    BoardTechnician::Info(QStringLiteral("更新员工状态出错!"));
    return false;
  }
  TWexoBackgroundWorker::Schedule(1005);
  return true;
}

}  // namespace

// These three values stand in the technician slot for a request by gender or for anyone, so no
// real technician is assigned yet.
bool ConsumeLineWaits(const TConsumeLineFacts& aLine) {
  return aLine.ShowWorkerID == u"男" || aLine.ShowWorkerID == u"女" || aLine.ShowWorkerID == u"随意";
}

bool ConsumeLineFromRoomBell(const TConsumeLineFacts& aLine) { return aLine.UserID.trimmed() == RoomBellUser; }

// The distance must exceed the limit: with 10 allowed, 10 minutes is not late and 11 is. The
// comparison with Now keeps an entry time ahead of the clock from counting as late, and a line
// without an entry time is never late.
bool ConsumeLineLate(const TConsumeLineFacts& aLine, const TConsumeColorRules& aRules) {
  return aLine.Enter && TDateTime::MinutesBetween(aRules.Now, *aLine.Enter) > aRules.OverTimeByBeginClock && aRules.Now > *aLine.Enter;
}

// The first matching rule wins, so a waiting line that is also late shows Waiting. With a limit of
// 10 and an entry 15 minutes ago, an ordinary line that has not started is Late; once started it
// is LateQueue if its item is the check-in item or a default queue item, and otherwise has no
// colour.
std::optional<QColor> ConsumeCellColor(const TConsumeLineFacts& aLine, const TConsumeColorRules& aRules, bool aCostTimesColumn) {
  if (aLine.StartTimes <= 0) return std::nullopt;
  // Only the remaining-time cell takes this colour; the other cells of the line go on to the rules
  // below.
  if (aCostTimesColumn && aLine.CostTimes.endsWith(u'催')) return ConsumeGridColors::Hasten;
  const bool late = ConsumeLineLate(aLine, aRules);
  if (ConsumeLineWaits(aLine)) return ConsumeGridColors::Waiting;
  if (ConsumeLineFromRoomBell(aLine)) return ConsumeGridColors::RoomBell;
  if (late && !aLine.Start) return ConsumeGridColors::Late;
  // Only started lines get this far. The empty test stops an unset check-in item from matching
  // lines that have no item id.
  if (late && ((!aRules.CheckInStartGoods.isEmpty() && aLine.GoodsID == aRules.CheckInStartGoods) ||
               aRules.DefaultQueueGoods.contains(aLine.GoodsID)))
    return ConsumeGridColors::LateQueue;
  return std::nullopt;
}

TConsumeColorRules CurrentConsumeColorRules(TDateTime aNow) {
  const TShopWorkerQueueParameter shop = ShopParameterCopy();
  TConsumeColorRules r;
  r.OverTimeByBeginClock = shop.OverTimeByBeginClock;
  r.CheckInStartGoods = SystemParameter.CheckInStartGoods;
  // The setting is a comma-separated list whose ids may be quoted: '12', '15' becomes 12 and 15.
  // Empty entries are dropped, so a line without an item id cannot match.
  for (QString id : shop.DefaultQueueGoodsId.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    id = id.trimmed();
    id.remove(QLatin1Char('\''));
    if (!id.isEmpty()) r.DefaultQueueGoods << id;
  }
  // One fixed moment, so all lines of a load are judged against the same time.
  r.Now = aNow;
  return r;
}

// ---- the model ----

const QStringList& TConsumeGridModel::Fields() {
  // This order defines the columns. The texts built in Load and the captions in headerData must
  // follow it position by position, so a column is added or moved in all three places.
  static const QStringList fields{
      QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral("F_ROOMSHOWID"),    QStringLiteral("F_NAME"),
      QStringLiteral("f_headshipname"),    QStringLiteral("F_ShowWORKERID"),  QStringLiteral("F_ENTERDATETIME"),
      QStringLiteral("F_ISNAMED"),         QStringLiteral("F_CostTimes"),     QStringLiteral("F_STARTDATETIME"),
      QStringLiteral("F_ENDDATETIME"),     QStringLiteral("F_MALEAMOUNT"),    QStringLiteral("F_FEMALEAMOUNT"),
      QStringLiteral("F_Sum"),             QStringLiteral("f_ministerid")};
  return fields;
}

void TConsumeGridModel::Load(TClientDataSet* aLines, const TConsumeColorRules& aRules) {
  // Views drop their indexes between the begin and end calls, which is what allows FRows to be
  // rebuilt in between.
  beginResetModel();
  FRows.clear();
  // Kept because data() works out colours while painting. They use the Now of this load, so a line
  // turns late on screen only after the next one.
  FRules = aRules;
  BoardFields::EachRow(aLines, [&] {
    TRow r;
    // f refers into r, so r may be moved into FRows only after the last use of f.
    TConsumeLineFacts& f = r.Facts;
    f.StartTimes = BoardFields::Number(aLines, QStringLiteral("F_STARTTIMES"));
    f.ShowWorkerID = Text(aLines, QStringLiteral("F_ShowWORKERID"));
    r.WorkerID = Text(aLines, QStringLiteral("F_WORKERID"));
    // A waiting line carries its pseudo-technician in the technician slot.
    if (f.ShowWorkerID.isEmpty()) f.ShowWorkerID = r.WorkerID;
    f.UserID = Text(aLines, QStringLiteral("F_USERID"));
    f.GoodsID = r.GoodsID = Text(aLines, QStringLiteral("F_GOODSID"));
    f.CostTimes = Text(aLines, QStringLiteral("F_CostTimes"));
    f.Enter = BoardFields::Date(aLines, QStringLiteral("F_ENTERDATETIME"));
    f.Start = BoardFields::Date(aLines, QStringLiteral("F_STARTDATETIME"));
    r.LineID = Text(aLines, QStringLiteral("F_ID"));
    r.ReceiveID = Text(aLines, QStringLiteral("F_RECEIVEID"));
    r.HeadShipID = Text(aLines, QStringLiteral("F_HEADSHIPID"));
    r.RoomID = Text(aLines, QStringLiteral("F_ROOMID"));
    r.RoomShowID = Text(aLines, QStringLiteral("F_ROOMSHOWID"));
    r.MinisterID = Text(aLines, QStringLiteral("F_MINISTERID"));
    r.Named = BoardFields::Int(aLines, QStringLiteral("F_ISNAMED")) == 1;
    r.Sum = BoardFields::Number(aLines, QStringLiteral("F_Sum"));
    // The cell texts are prepared here once, so painting needs no access to the data set.
    r.Texts << Text(aLines, QStringLiteral("F_HANDBRANDSHOWID")) << r.RoomShowID << Text(aLines, QStringLiteral("F_NAME"))
            << HeadShipName(r.HeadShipID) << f.ShowWorkerID << TimeOf(f.Enter, "hh:nn:ss") << (r.Named ? QStringLiteral("√") : QString())
            << f.CostTimes << TimeOf(f.Start, "hh:nn") << TimeOf(BoardFields::Date(aLines, QStringLiteral("F_ENDDATETIME")), "hh:nn")
            << Text(aLines, QStringLiteral("F_MALEAMOUNT")) << Text(aLines, QStringLiteral("F_FEMALEAMOUNT"))
            << Text(aLines, QStringLiteral("F_Sum")) << r.MinisterID;
    FRows.push_back(std::move(r));
  });
  endResetModel();
}

// A table has no child rows, so a valid parent yields 0 here and in columnCount.
int TConsumeGridModel::rowCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : int(FRows.size()); }
int TConsumeGridModel::columnCount(const QModelIndex& aParent) const { return aParent.isValid() ? 0 : int(Fields().size()); }

QVariant TConsumeGridModel::data(const QModelIndex& aIndex, int aRole) const {
  if (!aIndex.isValid() || size_t(aIndex.row()) >= FRows.size()) return QVariant();
  const TRow& r = FRows[size_t(aIndex.row())];
  if (aRole == Qt::DisplayRole) return r.Texts.value(aIndex.column());
  if (aRole == Qt::BackgroundRole) {
    // The column is recognised by its field name, so the催 rule survives a change of column order.
    const auto c = ConsumeCellColor(r.Facts, FRules, Fields().at(aIndex.column()) == u"F_CostTimes");
    return c ? QVariant(*c) : QVariant();
  }
  return QVariant();
}

QVariant TConsumeGridModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const {
  // Same order as Fields(). A section beyond the list gets an empty caption.
  static const QStringList captions{QStringLiteral("手牌"), QStringLiteral("房间"),   QStringLiteral("项目"),   QStringLiteral("职务"),
                                    QStringLiteral("技师"), QStringLiteral("录单时间"), QStringLiteral("点钟"),   QStringLiteral("剩余"),
                                    QStringLiteral("起钟"), QStringLiteral("下钟"),   QStringLiteral("男"),     QStringLiteral("女"),
                                    QStringLiteral("金额"), QStringLiteral("领班")};
  if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole) return captions.value(aSection);
  return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}

// ---- the grid ----

TBoardConsumeGrid::TBoardConsumeGrid(TRoomBoardForm& aBoard, QWidget* aParent) : QWidget(aParent), FBoard(aBoard) {
  setObjectName(QStringLiteral("tsConsume"));
  setWindowTitle(QStringLiteral("上钟"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  auto* filters = new QWidget(this);
  filters->setObjectName(QStringLiteral("pnlConsumeFilter"));
  auto* row = new QHBoxLayout(filters);
  row->setContentsMargins(0, 0, 0, 0);
  cbOnlySelectRoom = new QCheckBox(QStringLiteral("当前消费"), filters);
  cbOnlySelectRoom->setObjectName(QStringLiteral("cbOnlySelectRoom"));
  cbFilterMinister = new QCheckBox(QStringLiteral("过滤领班"), filters);
  cbFilterMinister->setObjectName(QStringLiteral("cbFilterMinister"));
  row->addWidget(cbOnlySelectRoom);
  row->addWidget(cbFilterMinister);
  row->addStretch(1);
  root->addWidget(filters);
  cxgrdbtblvwMain = new QTableView(this);
  cxgrdbtblvwMain->setObjectName(QStringLiteral("cxgrdbtblvwMain"));
  cxgrdbtblvwMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxgrdbtblvwMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdbtblvwMain->verticalHeader()->hide();
  FModel = new TConsumeGridModel(this);
  cxgrdbtblvwMain->setModel(FModel);
  root->addWidget(cxgrdbtblvwMain, 1);
  lblFooter = new QLabel(this);
  lblFooter->setObjectName(QStringLiteral("lblConsumeFooter"));
  root->addWidget(lblFooter);
  connect(cxgrdbtblvwMain, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { LineDoubleClicked(i.row()); });
  // The two wait and overtime boxes belong to the board, but their state is restored and saved
  // here with the grid's own.
  for (QCheckBox* c : {cbOnlySelectRoom, cbFilterMinister, aBoard.cbIsOnlyShowWait, aBoard.cbIsOnlyShowOverTime}) {
    try {
      // Restored before toggled is connected, so loading the state neither writes the file nor
      // reloads the grid. If reading throws, the box keeps its state.
      c->setChecked(TIniFile(ConsumeGridIniPath()).ReadBool(c->objectName(), QStringLiteral("Checked"), false));
    } catch (...) {
    }
    connect(c, &QCheckBox::toggled, this, [this, c](bool aOn) {
      // A failed write is ignored, and the new filter still takes effect for this session.
      try {
        TIniFile(ConsumeGridIniPath()).WriteBool(c->objectName(), QStringLiteral("Checked"), aOn);
      } catch (...) {
      }
      // The grid's filter comes from the selection summary.
      if (!FBoard.isVisible()) return;
      if (FBoard.RoomMenu) FBoard.RoomMenu->ShowSelectedConsume();
      Reload();
    });
  }
  // With this as the context object, the connection ends when the grid is destroyed.
  connect(&aBoard, &TRoomBoardForm::RefreshFinished, this, [this] { Reload(); });
}

void TBoardConsumeGrid::Reload() {
  FModel->Load(FBoard.Data().cdsVConsumeState.get(), CurrentConsumeColorRules(RoutineNow()));
  // Columns as wide as their texts: the item names are read whole in the panel.
  cxgrdbtblvwMain->resizeColumnsToContents();
  double sum = 0;
  // The total covers just the loaded lines, so it follows the filter. Two lines of 88 and 120.5
  // give a count of 2 and 208.50.
  for (const auto& r : FModel->Rows()) sum += r.Sum;
  lblFooter->setText(QStringLiteral("%1 条    合计: %2").arg(FModel->Rows().size()).arg(sum, 0, 'f', 2));
}

void TBoardConsumeGrid::LineDoubleClicked(int aRow) {
  if (!FBoard.CheckShop()) return;
  // Also guards against a row that a reload has removed.
  if (aRow < 0 || size_t(aRow) >= FModel->Rows().size()) return;
  // Copied, not referenced: the dialogs below can let a reload replace FRows while this method is
  // still running.
  const TConsumeGridModel::TRow line = FModel->Rows()[size_t(aRow)];
  // A line with a minister is left alone when its job title is among the board's minister-cost
  // titles.
  if (!line.MinisterID.isEmpty() && !line.HeadShipID.isEmpty() &&
      FBoard.MinisterCostHeadShipIds.contains(QuotedFilterText(line.HeadShipID)))
    return;
  // Scoped, so the pause lasts through the dialogs and ends on whichever return is taken.
  TBoardTimerPause pause(FBoard);
  if (line.Facts.StartTimes <= 0) return;
  const QString number = GetWorkerIDByArchivesID(line.WorkerID);
  // Taken anew at the click, so a line may already count as late here although its cell was
  // coloured by the older rules of the last load.
  const TConsumeColorRules rules = CurrentConsumeColorRules(RoutineNow());
  if (ConsumeLineWaits(line.Facts)) {
    BoardPriorQueueCalls().DispatchFromPriorQueue(FBoard, 3, line.RoomID, line.RoomShowID);
    return;
  }
  if (ConsumeLineFromRoomBell(line.Facts)) {
    QString card;
    // Temporary authorisation leaves card empty, which sends ConfirmLineOperator down its
    // login-user route; otherwise the typed card is checked on the server.
    if (ShopParameterCopy().IsTempAccredit) {
      if (!IsSuccessfulDelegating(5, QStringLiteral("上钟"),
                        QStringLiteral("接待单号[") + line.ReceiveID + QStringLiteral("]项目单号[") + line.LineID +
                            QStringLiteral("]技师-") + number, false))
        return;
    } else {
      // Posted beforehand because InputQuery does not return until the operator has answered.
      FBoard.PostDialogMessage(TRoomBoardForm::PasswordDialogMessage);
      if (!TMessageBoxHost::Current().InputQuery(&FBoard, QStringLiteral("确认点钟/选钟身份验证"), QStringLiteral("请输入管理卡号"), &card,
                                                  true))
        return;
      // A blank card must stop here, as ConfirmLineOperator takes an empty one to mean that no
      // card is needed.
      if (card.trimmed().isEmpty()) return;
    }
    // Confirmation comes first, so a refused line is neither spoken nor reloaded.
    if (!ConfirmLineOperator(FBoard, line.LineID, card)) return;
    AnnounceLineTechnician(FBoard, line.WorkerID, line.HeadShipID, line.RoomShowID, line.GoodsID, line.Named);
    FBoard.LoadDataSource();
    return;
  }
  // The dialog takes the show number, not the internal id held in the line.
  if (ConsumeLineLate(line.Facts, rules)) ShowChangeWorker(FBoard, number, line.HeadShipID);
}

bool ConfirmLineOperator(TRoomBoardForm& aBoard, const QString& aLineID, const QString& aCardID) {
  TConsumeRuleClient consume;
  if (!aCardID.isEmpty()) {
    // The card and its right are checked on the server. A lost answer over
    // a stored confirmation goes on as confirmed.
    QString message;
    bool confirmed = false;
    LostAnswer::Save(
        [&] { confirmed = consume.ConfirmConsumeOperatorByCard(aLineID, aCardID.trimmed(), LoginUserName, message); },
        [&] {
          // Also assigns confirmed, since the test below reads that variable and not the result of
          // Save.
          return confirmed = LostAnswer::Stored([&] { return consume.GetConsumeByAutoID(aLineID); }, "F_USERID",
                                                LoginUserName);
        });
    if (!confirmed) {
      BoardTechnician::Info(message.isEmpty() ? QStringLiteral("更新员工出错!") : message);
      return false;
    }
    return AfterOperatorChanged(aBoard);
  }
  // Without a card the line is fetched, its operator changed locally and the difference saved.
  TClientDataSet line;
  line.SetData(consume.GetConsumeByAutoID(aLineID));
  line.Open();
  if (line.IsEmpty()) {
    BoardTechnician::Info(QStringLiteral("更新员工出错!"));
    return false;
  }
  // A line that already carries the login user needs no save but still goes through the follow-up
  // steps.
  if (Text(&line, QStringLiteral("F_USERID")) != LoginUserName) {
    line.Edit();
    line.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
    line.Post();
    int errors = 0;
    QString message;
    // Taken once, so the save and the check after a lost answer both speak of the same change.
    const Variant delta = line.Delta();
    LostAnswer::Save([&] { consume.SaveConsume(delta, errors, message); },
                     [&] { return ConsumeDeltasHeld(delta, Variant::Null()); });
    if (errors != 0) {
      BoardTechnician::Info(QStringLiteral("更新员工出错!"));
      return false;
    }
  }
  return AfterOperatorChanged(aBoard);
}

void AnnounceLineTechnician(TRoomBoardForm& aBoard, const QString& aWorkerID, const QString& aHeadShipID, const QString& aRoomShowID,
                            const QString& aGoodsID, bool aIsNamed) {
  // Stays empty when no queue row is found, and an unnamed line is then announced as 排钟. A named
  // line is 点钟 whatever the state.
  QString queueState;
  TClientDataSet* queue = aBoard.Data().cdsVWorkerQueueClone.get();
  if (IsOpen(queue)) {
    TClientDataSet view;
    view.CloneCursor(queue, true);
    // Both fields are needed because a technician can have a queue row for each of several job
    // titles.
    if (view.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(aWorkerID), Variant(aHeadShipID)}))
      queueState = Text(&view, QStringLiteral("F_QUEUESTATE"));
  }
  // The internal id is turned into the show number, which is what gets spoken.
  TWexoService::PlayVoice(SpeakOption.NormalGoods, GetWorkerIDByArchivesID(aWorkerID), aRoomShowID, LineClockType(aIsNamed, queueState),
                          aGoodsID, true);
}
