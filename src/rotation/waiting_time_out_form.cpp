/*
 * Compares each snapshot of the prior queue with the one before it and warns about slots whose
 * predicted wait has grown too much. MergeWaitingTimes keeps one history row per
 * F_CONSUMEWORKERID, stores the difference in F_ADDTIME and leaves the history filtered to the
 * rows at or above the limit. ShowWaitingTimeOut merges into the process-wide history and opens
 * the window only if that filter lets a row through. The window works on a copy of the rows.
 */
#include "rotation/waiting_time_out_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rotation/shown_fields.h"

std::function<void(TWaitingTimeOutForm&)> ShowWaitingTimeOutHook;

namespace {

TField* F(TClientDataSet& d, const char* name) { return d.FieldByName(QString::fromLatin1(name)); }

// Whole minutes from the first time to the second, negative when now is the earlier one: from
// 10:10 to 10:00 gives -10.
int MinutesFrom(TDateTime from, TDateTime now) {
  const int m = int(TDateTime::MinutesBetween(from, now));
  return now.value() < from.value() ? -m : m;
}

QString RemindFilter(int minutes) { return QStringLiteral("F_ADDTIME >= ") + QString::number(minutes); }

}  // namespace

// F_CONSUMEWORKERID is the key used for matching. F_LASTTIME holds the newest prediction and
// F_CURTIME the figure it was compared with, as the window's captions also have it. F_RANDOM marks
// the merge that last touched the row.
void CreateWaitingTimesStructure(TClientDataSet& d) {
  d.Close();
  d.FieldDefs().Clear();
  d.FieldDefs().Add(QStringLiteral("F_CONSUMEWORKERID"), ftString, 50);
  d.FieldDefs().Add(QStringLiteral("F_RoomID"), ftString, 20);
  d.FieldDefs().Add(QStringLiteral("F_GOODSID"), ftString, 30);
  d.FieldDefs().Add(QStringLiteral("F_WORKERID"), ftString, 10);
  d.FieldDefs().Add(QStringLiteral("F_WAITINGTIMES"), ftInteger);
  d.FieldDefs().Add(QStringLiteral("F_LASTTIME"), ftInteger);
  d.FieldDefs().Add(QStringLiteral("F_CURTIME"), ftInteger);
  d.FieldDefs().Add(QStringLiteral("F_ADDTIME"), ftInteger);
  d.FieldDefs().Add(QStringLiteral("F_LASTREFRESH"), ftDateTime);
  d.FieldDefs().Add(QStringLiteral("F_RANDOM"), ftInteger);
  d.CreateDataSet();
}

void MergeWaitingTimes(TClientDataSet& h, TClientDataSet* prior, TDateTime now, int remindMinutes) {
  if (!h.Active()) CreateWaitingTimesStructure(h);
  // The last merge left its filter on. Locate would miss the slots it hides, and they would be
  // appended a second time.
  h.SetFiltered(false);
  h.SetFilter(QString());
  if (!prior || !prior->Active()) {
    h.EmptyDataSet();
    h.MergeChangeLog();
    return;
  }
  // Each row touched in this pass gets the same number, so rows with a different one are known to
  // have left the queue.
  const int tag = int(QRandomGenerator::securelySeeded().bounded(9999999));
  // The scan moves the caller's cursor, which is put back afterwards if the bookmark still holds.
  const auto bookmark = prior->GetBookmark();
  for (prior->First(); !prior->Eof(); prior->Next()) {
    const QString slot = F(*prior, "F_CONSUMEWORKERID")->AsString();
    const int predicted = F(*prior, "F_PRIORCOSTTIME")->AsInteger();
    if (h.Locate(QStringLiteral("F_CONSUMEWORKERID"), Variant(slot))) {
      h.Edit();
      // Reads F_LASTREFRESH and F_LASTTIME as the previous merge left them, so it has to come
      // before both are overwritten below.
      const int aged = MinutesFrom(F(h, "F_LASTREFRESH")->AsDateTime(), now) + F(h, "F_LASTTIME")->AsInteger();
      F(h, "F_CURTIME")->SetAsInteger(aged);
      F(h, "F_LASTTIME")->SetAsInteger(predicted);
      F(h, "F_ADDTIME")->SetAsInteger(predicted - aged);
    } else {
      h.Append();
      F(h, "F_CONSUMEWORKERID")->SetAsString(slot);
      F(h, "F_LASTTIME")->SetAsInteger(predicted);
      // A slot seen for the first time has nothing to compare with. Its growth of 0 keeps it out
      // of the warning for any limit above 0, and F_CURTIME stays null.
      F(h, "F_ADDTIME")->SetAsInteger(0);
    }
    F(h, "F_GOODSID")->SetAsString(F(*prior, "F_GOODSID")->AsString());
    F(h, "F_RoomID")->SetAsString(F(*prior, "F_ROOMSHOWID")->AsString());
    F(h, "F_WORKERID")->SetAsString(F(*prior, "F_WORKERID")->AsString());
    TField* entered = F(*prior, "F_ENTERDATETIME");
    // Without an entry time the wait is unknown and is stored as null, not counted from the zero
    // date.
    if (entered->IsNull())
      F(h, "F_WAITINGTIMES")->Clear();
    else
      F(h, "F_WAITINGTIMES")->SetAsInteger(MinutesFrom(entered->AsDateTime(), now));
    F(h, "F_LASTREFRESH")->SetAsDateTime(now);
    F(h, "F_RANDOM")->SetAsInteger(tag);
    h.Post();
  }
  if (prior->BookmarkValid(bookmark)) prior->GotoBookmark(bookmark);
  // Slots no longer waiting go.
  h.SetFilter(QStringLiteral("F_RANDOM <> ") + QString::number(tag));
  // The filter now shows only rows without this pass's number, so deleting the first one until
  // none is left removes exactly those.
  h.SetFiltered(true);
  while (!h.IsEmpty()) {
    h.First();
    h.Delete();
  }
  h.SetFiltered(false);
  // The history lives as long as the process; merging keeps edited and deleted rows from piling up
  // in its change log.
  h.MergeChangeLog();
  h.SetFilter(RemindFilter(remindMinutes));
  h.SetFiltered(true);
}

TClientDataSet& WaitingTimesHistory() {
  static TClientDataSet history(QStringLiteral("cdsWaitingTimes"));
  return history;
}

void ShowWaitingTimeOut(TClientDataSet* prior) {
  const int minutes = ShopParameter.RemindPriorQueueWorkerMinute;
  TClientDataSet& h = WaitingTimesHistory();
  MergeWaitingTimes(h, prior, RoutineNow(), minutes);
  // The filter is on, so empty means that no slot reached the limit, even if the history holds
  // rows.
  if (!h.Active() || h.IsEmpty()) return;
  TWaitingTimeOutForm form;
  // The window gets its own copy, because Refresh writes item names over the ids in F_GOODSID.
  form.Rows().SetData(h.Data());
  form.Rows().SetFilter(RemindFilter(minutes));
  form.Rows().SetFiltered(true);
  form.Refresh();
  if (ShowWaitingTimeOutHook)
    ShowWaitingTimeOutHook(form);
  else
    form.exec();
}

TWaitingTimeOutForm::TWaitingTimeOutForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWaitingTimeOut"))) {
  setWindowTitle(QStringLiteral("大幅度增加等待时间的客人"));
  auto* root = new QVBoxLayout(this);
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  auto* commands = new QHBoxLayout();
  commands->addStretch();
  btnOK = new QPushButton(QStringLiteral("确  定"), this);
  btnClose = new QPushButton(QStringLiteral("关  闭"), this);
  commands->addWidget(btnOK);
  commands->addWidget(btnClose);
  root->addLayout(commands);
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  grid->setModel(FModel);
  connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  Layout = new TGridLayoutFile(grid, QStringLiteral("GridIni/WaitingTimeOut.Ini"));
  Layout->Load();
}

// The layout is saved while the grid still has its columns. The model is a child object that
// outlives FRows, so it must drop the dataset before the member is destroyed.
TWaitingTimeOutForm::~TWaitingTimeOutForm() {
  Layout->Save();
  FModel->SetDataSet(nullptr);
}

void TWaitingTimeOutForm::Refresh() {
  TClientDataSet& d = *FRows;
  static const std::pair<const char*, const char*> labels[] = {
      {"F_RoomID", "房间"},       {"F_GOODSID", "项目"},       {"F_WORKERID", "性别"},
      {"F_WAITINGTIMES", "已等"}, {"F_LASTTIME", "当前预等"},  {"F_CURTIME", "上次预等"},
      {"F_ADDTIME", "相差时间"},  {"F_LASTREFRESH", "上次刷新时间"}};
  ShowOnlyFields(d, labels);
  // The item shows its name.
  if (TField* goods = d.FindField(QStringLiteral("F_GOODSID")))
    for (d.First(); !d.Eof(); d.Next()) {
      const QString name = GetGoodsName(goods->AsString());
      // An item without a known name keeps showing its id.
      if (name.isEmpty()) continue;
      d.Edit();
      goods->SetAsString(name);
      d.Post();
    }
  d.MergeChangeLog();
  // The loop ends behind the last row, so the cursor goes back to the top before the grid is
  // refreshed.
  d.First();
  FModel->Refresh();
}
