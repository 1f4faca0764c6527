/*
 * Shows goods sales in a grid, in one of three modes: detail lines, ranked statistics or the day's
 * unsettled lines. SetShowType picks the mode and clicks the search button; LoadData readies the
 * grid, and StartTask reads the rows in a background task that answers with numbered messages. A
 * detail read may arrive as a head first, followed by the sums and rows of the whole result, with
 * FHeadShown and FWholeCount tracking how far it has come. An answer is loaded into its dataset,
 * filtered by the boxes and summed in the footer. Message 997 closes the read and frees the search
 * button.
 */
#include "reports/goods_sale_report_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_designer_form.h"
#include "reportengine/report_preview_form.h"
#include "reports/engines/report_lines.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

// StartTask and the report memo take the edits' text as it stands, so this display format is also
// the form in which the period reaches the server and the printout.
const QString GoodsEditFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Both lists hold the same fields in a different order, and the room-area one ends with
// F_ROOMAREA. The order here is the grid's column order until a stored layout is applied.
std::vector<std::pair<QString, QString>> GoodsColumns(bool aWithRoomArea) {
  const std::pair<const char*, const char16_t*> areaList[] = {
      {"F_GOODSID", u"编号"}, {"F_GOODSNAME", u"名称"}, {"F_DATETIME", u"结账日期"}, {"F_PRICE", u"单价"},
      {"F_AMOUNT", u"数量"}, {"F_SUM", u"金额"}, {"F_GrossProfit", u"毛利"}, {"F_GOODSTYPE1NAME", u"小类"},
      {"f_enterdatetime", u"录单日期"}, {"F_HANDBRANDID", u"手牌号"}, {"F_ROOMID", u"房间号"},
      {"F_GATHERINGSUM", u"实收金额"}, {"F_USERID", u"操作员"}, {"F_GoodsShowCaption", u"类别"},
      {"F_GOODSCUSTOMTYPENAME", u"项目类别"}, {"F_ROOMAREA", u"区域"}};
  if (aWithRoomArea) {
    std::vector<std::pair<QString, QString>> c;
    for (const auto& [f, caption] : areaList) c.emplace_back(QString::fromLatin1(f), QString::fromUtf16(caption));
    return c;
  }
  const std::pair<const char*, const char16_t*> list[] = {
      {"F_GOODSID", u"编号"}, {"F_GOODSNAME", u"名称"}, {"f_enterdatetime", u"录单日期"}, {"F_DATETIME", u"结账日期"},
      {"F_PRICE", u"单价"}, {"F_AMOUNT", u"数量"}, {"F_SUM", u"金额"}, {"F_GATHERINGSUM", u"实收金额"},
      {"F_GrossProfit", u"毛利"}, {"F_GOODSTYPE1NAME", u"小类"}, {"F_HANDBRANDID", u"手牌号"}, {"F_ROOMID", u"房间号"},
      {"F_USERID", u"操作员"}, {"F_GoodsShowCaption", u"类别"}, {"F_GOODSCUSTOMTYPENAME", u"项目类别"}};
  std::vector<std::pair<QString, QString>> c;
  for (const auto& [f, caption] : list) c.emplace_back(QString::fromLatin1(f), QString::fromUtf16(caption));
  return c;
}

// The columns the statistics do not have.
const char* const DetailOnlyColumns[] = {"F_DATETIME", "F_PRICE", "F_GrossProfit", "f_enterdatetime", "F_HANDBRANDID",
                                         "F_ROOMID", "F_USERID"};

// The plain form and the room-area form share this file and its section, so an option chosen in
// one is what the other opens with.
QString PropertyFile() { return WexoAppFile(QStringLiteral("GridIni/GoodsSaleReportFrm.ini")); }

// The type caption and the shop's custom item type of the current row.
void CalcGoodsRow(TClientDataSet* aRows, TClientDataSet* aCustomTypes, bool aDetail) {
  // FindField gives null for a field the dataset lacks, which lets one routine serve both the
  // detail and the statistics: whatever is missing is passed over.
  auto field = [&](const char* aName) { return aRows->FindField(QString::fromLatin1(aName)); };
  if (TField* f = field("F_GoodsShowCaption"))
    f->SetAsString(goods_sale::SystemTypeCaption(field("F_GOODSTYPEID") ? field("F_GOODSTYPEID")->AsString() : QString()));
  if (TField* f = field("F_GOODSCUSTOMTYPENAME")) {
    // The name starts blank and is written in any case, so goods without a custom type, or a type
    // list not yet open, show an empty cell.
    QString name;
    TField* goods = field("F_GOODSID");
    // Locate moves the cursor of the custom type list for each row calculated, so no code should
    // count on that list's current row.
    if (goods && aCustomTypes->Active() &&
        aCustomTypes->Locate(QStringLiteral("F_GOODSCUSTOMTYPEGOODSID"), Variant(goods->AsString())))
      name = aCustomTypes->FieldByName(QStringLiteral("F_GOODSCUSTOMTYPENAME"))->AsString();
    f->SetAsString(name);
  }
  if (aDetail)
    if (TField* f = field("F_GrossProfit")) {
      // Profit per line is unit price less unit cost, times the amount: price 30, cost 12 and
      // amount 3 give 54. If one of the three fields is missing, nothing is written.
      TField *price = field("F_PRICE"), *cost = field("F_COST"), *amount = field("F_AMOUNT");
      if (price && cost && amount)
        f->SetAsCurrency((price->AsCurrency() - cost->AsCurrency()) * amount->AsCurrency());
    }
}

}  // namespace

// The public constructors of both forms only choose the flag; the work is in the constructor that
// takes aWithRoomArea.
TGoodsSaleReporTForm::TGoodsSaleReporTForm(QWidget* aOwner) : TGoodsSaleReporTForm(aOwner, false) {}

TGoodsSaleReporTWithRoomAreaForm::TGoodsSaleReporTWithRoomAreaForm(QWidget* aOwner)
    : TGoodsSaleReporTForm(aOwner, true) {}

TGoodsSaleReporTForm::TGoodsSaleReporTForm(QWidget* aOwner, bool aWithRoomArea)
    : TBaseForm(aOwner),
      FWithRoomArea(aWithRoomArea),
      FDetail(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsSaleDetail"))),
      FStat(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsSaleStat"))),
      FGoodsType(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsType"))),
      FGoodsType1(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsType1"))),
      FCustomTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsTypeForShow"))),
      FReport(std::make_unique<TReport>()) {
  setObjectName(aWithRoomArea ? QStringLiteral("GoodsSaleReporTWithRoomAreaForm") : QStringLiteral("GoodsSaleReporTForm"));
  // Profit is calculated on the detail only, as it needs the price and cost of a single line. The
  // calculated fields are added before any rows are loaded, so that they are there when the first
  // packet opens the dataset.
  FDetail->AddField(QStringLiteral("F_GrossProfit"), ftCurrency, 0, fkCalculated);
  for (TClientDataSet* d : {FDetail.get(), FStat.get()}) {
    d->AddField(QStringLiteral("F_GoodsShowCaption"), ftString, 20, fkCalculated);
    d->AddField(QStringLiteral("F_GOODSCUSTOMTYPENAME"), ftString, 50, fkCalculated);
  }
  // The handlers hold a plain pointer to the custom type list, which this form owns along with the
  // two datasets that call them.
  TClientDataSet* custom = FCustomTypes.get();
  FDetail->OnCalcFields = [custom](TClientDataSet* d) { CalcGoodsRow(d, custom, true); };
  FStat->OnCalcFields = [custom](TClientDataSet* d) { CalcGoodsRow(d, custom, false); };
  FGoodsType->AddField(QStringLiteral("F_ShowCaption"), ftString, 20, fkCalculated);
  FGoodsType->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_ShowCaption"))
        ->SetAsString(goods_sale::SystemTypeCaption(d->FieldByName(QStringLiteral("F_ID"))->AsString()));
  };
  // The controls must exist before FormCreate, which fills them and puts the stored settings over
  // the defaults set here.
  BuildControls();
  FormCreate();
}

TGoodsSaleReporTForm::~TGoodsSaleReporTForm() {
  // The task is stopped before anything else, so that no answer is worked on while the form is
  // being taken down. The layout is stored next, while the grid and its model still have their
  // dataset.
  StopBaseTask();
  StoreLayout();
  TIniFile ini(PropertyFile());
  ini.WriteInteger(QStringLiteral("TGoodsSaleReporTForm"), QStringLiteral("cbOption.ItemIndex"), cbOption->currentIndex());
  ini.WriteBool(QStringLiteral("TGoodsSaleReporTForm"), QStringLiteral("cbShowAllNoCheckout.Checked"),
                cbShowAllNoCheckout->isChecked());
  // The model is a child object and is deleted by the base class destructor, after the datasets
  // owned by this class are gone. Letting go of the dataset here keeps the model from holding a
  // dead pointer.
  FModel->SetDataSet(nullptr);
}

void TGoodsSaleReporTForm::BuildControls() {
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* second = new QHBoxLayout;
  root->addLayout(top);
  root->addLayout(second);
  dbdtehStart = new QDateTimeEdit(this);
  dbdtehEnd = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(GoodsEditFormat);
  cbYestDateTime = new QComboBox(this);
  cxccbShop = new TCheckComboBox(this);
  edtGoodsID = new QLineEdit(this);
  cccbGoodsType = new TCheckComboBox(this);
  cccbGoodsType1 = new TCheckComboBox(this);
  lblUser = new QLabel(QStringLiteral("操作员"), this);
  DBLookupComboboxEh1 = new QComboBox(this);
  // Being editable lets the box take a name that is not in its list, which LoadData relies on when
  // it puts in the login user; a fixed list would ignore such a text.
  DBLookupComboboxEh1->setEditable(true);
  cbShowAllNoCheckout = new QCheckBox(QStringLiteral("显示所有未结账"), this);
  cbShowAllNoCheckout->setChecked(true);
  lblOption = new QLabel(QStringLiteral("显示选项"), this);
  cbOption = new QComboBox(this);
  // The zero-based index is what goes to the server, not the number in the caption: the entry that
  // begins with "2." is sent as 1.
  cbOption->addItems({QStringLiteral("1. 默认"), QStringLiteral("2. 合并相同项目忽略单价"),
                      QStringLiteral("3. 合并相同项目分离单价"), QString()});
  cbOption->setCurrentIndex(0);
  top->addWidget(new QLabel(QStringLiteral("起始日期"), this));
  top->addWidget(dbdtehStart);
  top->addWidget(new QLabel(QStringLiteral("截止日期"), this));
  top->addWidget(dbdtehEnd);
  top->addWidget(cbYestDateTime);
  top->addWidget(new QLabel(QStringLiteral("店号"), this));
  top->addWidget(cxccbShop);
  top->addWidget(new QLabel(QStringLiteral("产品编号"), this));
  top->addWidget(edtGoodsID);
  top->addStretch();
  second->addWidget(new QLabel(QStringLiteral("类    别"), this));
  second->addWidget(cccbGoodsType);
  second->addWidget(new QLabel(QStringLiteral("小    类"), this));
  second->addWidget(cccbGoodsType1);
  second->addWidget(lblUser);
  second->addWidget(DBLookupComboboxEh1);
  second->addWidget(cbShowAllNoCheckout);
  second->addWidget(lblOption);
  second->addWidget(cbOption);
  second->addStretch();
  auto button = [&](const QString& aCaption) {
    auto* b = new QPushButton(aCaption, this);
    second->addWidget(b);
    return b;
  };
  bbtnSearch = button(QStringLiteral("刷新(&F)"));
  bbtnPrint = button(QStringLiteral("打印(&P)"));
  bbtnDesign = button(QStringLiteral("设计(&S)"));
  bbtnReturn = button(QStringLiteral("返回(&R)"));

  cxgrdbtvGoodsSaleReport = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(GoodsColumns(FWithRoomArea));
  cxgrdbtvGoodsSaleReport->setModel(FModel);
  cxgrdbtvGoodsSaleReport->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxgrdbtvGoodsSaleReport->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cxgrdbtvGoodsSaleReport->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A change in the grid's own column filter bypasses ApplyGoodsFilter, so the footer is redone
  // from here.
  connect(FilterGridByColumns(cxgrdbtvGoodsSaleReport), &TGridColumnFilter::FilterChanged, this, &TGoodsSaleReporTForm::UpdateFooter);
  report_grid::SortByHeader(cxgrdbtvGoodsSaleReport, FModel);
  FFooter = new QLabel(this);
  root->addWidget(cxgrdbtvGoodsSaleReport, 1);
  root->addWidget(FFooter);

  pmGrid = new QMenu(cxgrdbtvGoodsSaleReport);
  pmGrid->addAction(QStringLiteral("还原表格"), this, &TGoodsSaleReporTForm::RestoreGrid);
  FExport = pmGrid->addAction(QStringLiteral("导出Excel"), this, &TGoodsSaleReporTForm::ExportToExcel);
  cxgrdbtvGoodsSaleReport->setContextMenuPolicy(Qt::CustomContextMenu);
  // The position comes in the coordinates of the table's viewport, not of the table, so it is
  // mapped through the viewport; otherwise the menu would open off by the size of the headers.
  connect(cxgrdbtvGoodsSaleReport, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmGrid->popup(cxgrdbtvGoodsSaleReport->viewport()->mapToGlobal(p)); });
  connect(bbtnSearch, &QPushButton::clicked, this, &TGoodsSaleReporTForm::bbtnSearchClick);
  connect(bbtnPrint, &QPushButton::clicked, this, &TGoodsSaleReporTForm::PrintReport);
  // The designer opens on the stored template if there is one, otherwise on the report as it
  // stands. Afterwards the current directory is put back to the program's folder, as it is after
  // printing and exporting.
  connect(bbtnDesign, &QPushButton::clicked, this, [this] {
    if (QFile::exists(WexoAppFile(TemplateFile()))) FReport->LoadFromFile(WexoAppFile(TemplateFile()));
    TReportDesignerForm::Design(*FReport, this);
    QDir::setCurrent(WexoAppPath());
  });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
}

void TGoodsSaleReporTForm::FormCreate() {
  report_period::SetUpBar(this, dbdtehStart, dbdtehEnd, cbYestDateTime, cxccbShop);
  if (CdsDSSM && CdsDSSM->cdsUser() && CdsDSSM->cdsUser()->Active())
    DBLookupComboboxEh1->addItems(FieldValuesToSortedList(CdsDSSM->cdsUser(), QStringLiteral("F_USERNAME")));
  // Filling an empty combo box selects its first entry. The text is cleared so that the first read
  // is not limited to that user by accident.
  DBLookupComboboxEh1->setCurrentText(QString());
  const TIniFile ini(PropertyFile());
  cbOption->setCurrentIndex(ini.ReadInteger(QStringLiteral("TGoodsSaleReporTForm"), QStringLiteral("cbOption.ItemIndex"), 0));
  cbShowAllNoCheckout->setChecked(
      ini.ReadBool(QStringLiteral("TGoodsSaleReporTForm"), QStringLiteral("cbShowAllNoCheckout.Checked"), true));
  // The goods types in use and the sub-types, copied from the shared lists.
  GoodsTypeFilter = goods_sale::GoodsTypeFilter();
  if (BaseDSSM && BaseDSSM->cdsT_GOODSTYPE && BaseDSSM->cdsT_GOODSTYPE->Active())
    FGoodsType->SetData(BaseDSSM->cdsT_GOODSTYPE->Data());
  if (CdsDSSM && CdsDSSM->cdsGoodsType1() && CdsDSSM->cdsGoodsType1()->Active())
    FGoodsType1->SetData(CdsDSSM->cdsGoodsType1()->Data());
  if (FGoodsType->Active()) {
    // The filter is set on the form's own dataset, so the shared goods type list stays unfiltered
    // by it for its other users.
    FGoodsType->SetFilter(GoodsTypeFilter);
    FGoodsType->SetFiltered(!GoodsTypeFilter.isEmpty());
  }
  // From here on StoreLayout may write; RestoreGrid is what turns this off again.
  IsSaveGridIni = true;
  UpdateCaption();
}

// The way to open the form on a mode: 1 detail, 2 statistics, 3 the day's unsettled lines. It
// starts the read itself by clicking the search button, and a click does nothing while that button
// is disabled.
void TGoodsSaleReporTForm::SetShowType(int aShowType) {
  FShowType = aShowType;
  // The box is hidden where its state has no effect: reads by check-out time and mode 3 do not
  // pass it on, even if it is still checked.
  cbShowAllNoCheckout->setVisible(!ShopParameter.IsGoodsSaleReportUseCheckOutTime && aShowType != 3);
  bbtnSearch->click();
}

void TGoodsSaleReporTForm::FillGoodsTypeItems() {
  // The entries are refilled; the captions checked stay checked.
  const auto refill = [](TCheckComboBox* aBox, const QStringList& aItems) {
    // Captions are remembered rather than positions, since the new list may be ordered
    // differently. A checked caption that is no longer in the list loses its check.
    QStringList checked;
    for (int i = 0; i < aBox->ItemCount(); ++i)
      if (aBox->Checked(i)) checked << aBox->Description(i);
    aBox->ClearItems();
    for (const QString& item : aItems) aBox->AddItem(item, item, checked.contains(item));
  };
  refill(cccbGoodsType, FieldValuesToSortedList(FGoodsType.get(), QStringLiteral("F_ShowCaption")));
  refill(cccbGoodsType1, FieldValuesToSortedList(FGoodsType1.get(), QStringLiteral("F_NAME")));
  // The shown rows stay unfiltered until ApplyGoodsFilter runs again: with the answer, at message
  // 997 if no rows came, or at once if LoadData stops early.
  Shown()->SetFiltered(false);
}

// Each name in DetailOnlyColumns must be spelled as in GoodsColumns, since the column is looked up
// by field name. Hiding follows the mode both ways, so the columns come back when the form leaves
// mode 2.
void TGoodsSaleReporTForm::ShowModeColumns() {
  for (const char* name : DetailOnlyColumns)
    cxgrdbtvGoodsSaleReport->setColumnHidden(FModel->ColumnOf(QString::fromLatin1(name)), FShowType == 2);
}

// Modes 1 and 3 share the detail dataset; the statistics have their own. Code that works on what
// the user sees goes through here instead of naming a dataset.
TClientDataSet* TGoodsSaleReporTForm::Shown() const { return FShowType == 2 ? FStat.get() : FDetail.get(); }

void TGoodsSaleReporTForm::bbtnSearchClick() {
  // LoadData uses the mode less one as an index into its three captions, so a mode outside 1 to 3
  // must not get past this point.
  if (FShowType < 1 || FShowType > 3) return;
  // The room-area reads have no option.
  lblOption->setVisible(FShowType == 2 && !FWithRoomArea);
  cbOption->setVisible(FShowType == 2 && !FWithRoomArea);
  FillGoodsTypeItems();
  // The rows that come get the filter; the old ones, soon replaced, are
  // not filtered again unless the read brings none.
  if (LoadData()) FFilterPending = true;
  else ApplyGoodsFilter();
}

// Prepares the grid for the mode and starts the read; true means that a task is running and not
// that rows have come. False leaves the old rows, title and layout in place, and the caller then
// filters those rows again.
bool TGoodsSaleReporTForm::LoadData() {
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  try {
    TGoodsRuleClient goods;
    // The custom types are read here, before the task starts, because the calculated fields look
    // them up as soon as rows arrive.
    FCustomTypes->SetData(goods.GetAllGoodsCustomTypeInfos(shops));
  } catch (const std::exception& e) {
    // The search stops here.
    AppError(QString::fromUtf8(e.what()));
    return false;
  }
  // The user's column changes are saved under the layout now in the grid, before the dataset, the
  // file name and the hidden columns change to the new mode.
  StoreLayout();
  const bool detail = FShowType != 2;
  GridIniFile = WexoAppFile(detail ? QStringLiteral("GridIni/GoodsSaleReporTFormbtvGoods.ini")
                                   : QStringLiteral("GridIni/GoodsSaleReporTFormbtvGoods1.ini"));
  // The grid turns to the mode's dataset at once, so rows left from an earlier read of that mode
  // stay visible until the answer comes.
  FModel->SetDataSet(Shown());
  ShowModeColumns();
  lblUser->setVisible(detail);
  DBLookupComboboxEh1->setVisible(detail);
  static const char16_t* const captions[] = {u"产品消费明细报表", u"产品消费排行榜", u"当天未结消费明细报表"};
  setWindowTitle(QString::fromUtf16(captions[FShowType - 1]));
  // Without right 18 the detail is limited to the login user: the box is locked and filled here,
  // before StartTask reads its text. The statistics reads take no user, which is why the box is
  // hidden for them.
  if (detail && !HasPopedom(18)) {
    DBLookupComboboxEh1->setEnabled(false);
    DBLookupComboboxEh1->setCurrentText(LoginUserName);
  }
  StartTask(detail ? 11 : 10);
  return true;
}

// Starts the read for message 11 (detail) or 10 (statistics). An earlier task is stopped first,
// and the search button stays disabled until message 997.
void TGoodsSaleReporTForm::StartTask(int aMsgId) {
  StopBaseTask();
  bbtnSearch->setEnabled(false);
  DataLoadShow();
  // Every setting is copied into a local before the task starts. The task captures these copies
  // and nothing of the form, so it touches no control and a later change in a box cannot mix into
  // a running read.
  const QString start = dbdtehStart->text(), end = dbdtehEnd->text(), shops = TAppInfo::GetShopID(cxccbShop);
  const bool showAll = cbShowAllNoCheckout->isChecked(), byCheckout = ShopParameter.IsGoodsSaleReportUseCheckOutTime;
  const QString user = DBLookupComboboxEh1->currentText();
  const int option = cbOption->currentIndex(), mode = FShowType;
  const bool area = FWithRoomArea;
  // The lines of the detail's read as the head and footer methods name them.
  const int lines = mode == 3 ? 2 : !byCheckout && showAll ? 1 : 0;
  // Two reads are made only for the detail, and only if HeadEnd returns a text for the period.
  // With an empty result the whole rows are read straight away.
  const bool twoReads = aMsgId == 11 && !report_period::HeadEnd(start, end).isEmpty();
  const int headRows = HeadRows;
  FHeadShown = false;
  // Minus one means that the sums have not come yet; zero is a real count, that of an empty
  // result. The old values are cleared so that the footer cannot show a former read's sums.
  FWholeCount = -1;
  FWholeSums.clear();
  RunBaseTask(aMsgId == 11 ? QStringLiteral("LoadGoodsSaleDetail") : QStringLiteral("LoadGoodsSaleStat"),
              [=](TTaskContext& t) {
                t.Comm(998, QStringLiteral("START"));
                try {
                  TConsumeRuleClient rule;
                  if (twoReads) {
                    // Without its sums the footer waits for the whole.
                    report_grid::ReadHeadAndSums(
                        t,
                        [&] { return rule.GetGoodsSaleDetailHead(start, end, shops, lines, user, area, headRows).toBytes(); },
                        [&] { return TConsumeRuleClient().GetGoodsSaleDetailSums(start, end, shops, lines, user).toBytes(); },
                        QStringLiteral("TGoodsSaleReporTForm.RunRefeshData - "), 12, 13);
                    // A task stopped during the head does not go on to the whole read, usually the
                    // long one. It still sends 997, as the other ways out do.
                    if (t.Terminated()) {
                      t.Comm(997, QStringLiteral("FINISH"));
                      return;
                    }
                  }
                  Variant rows;
                  // The choice runs by room area, then by detail or statistics, then by the kind
                  // of time. Mode 3 comes before the check-out-time setting and so ignores it. The
                  // room-area statistics take no option, which is why the option box is hidden
                  // there.
                  if (area && aMsgId == 11)
                    rows = mode == 3     ? rule.GetGoodsSaleDetailWithRoomArea(start, end, shops, user)
                           : byCheckout ? rule.GetGoodsSaleFilterDetailAWithRoomArea(start, end, shops, user)
                                        : rule.GetGoodsSaleFilterDetailWithRoomArea(start, end, shops, showAll, user);
                  else if (area)
                    rows = byCheckout ? rule.GetGoodsSaleStatAWithRoomArea(start, end, shops)
                                      : rule.GetGoodsSaleStatWithRoomArea(start, end, shops, showAll);
                  else if (aMsgId == 11)
                    rows = mode == 3     ? rule.GetGoodsSaleDetail(start, end, shops, user)
                           : byCheckout ? rule.GetGoodsSaleFilterDetailA(start, end, shops, user)
                                        : rule.GetGoodsSaleFilterDetail(start, end, shops, showAll, user);
                  else
                    rows = byCheckout ? rule.GetGoodsSaleStatA(start, end, shops, option)
                                      : rule.GetGoodsSaleStat(start, end, shops, showAll, option);
                  // The rows go out under the message number the task was started with, and before
                  // 997, which treats a head still showing as a read that failed.
                  t.Comm(aMsgId, rows.toBytes());
                } catch (const std::exception& e) {
                  // By room area a failed read ends the task with its error, raised on the window.
                  if (area) {
                    // The throw skips the last line of the task, so 997 is sent first; without it
                    // the search button would stay disabled.
                    t.Comm(997, QStringLiteral("FINISH"));
                    throw;
                  }
                  // The switch in OmniEventMonitorTaskMessage has no case for 999; the text goes
                  // to the base class, which gets each message first. The task then runs on to its
                  // usual 997.
                  t.Comm(999, QStringLiteral("TGoodsSaleReporTForm.RunRefeshData - ") + QString::fromUtf8(e.what()));
                }
                t.Comm(997, QStringLiteral("FINISH"));
              });
}

void TGoodsSaleReporTForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  switch (aMsgID) {
    case 12: ShowDetail(aData.toByteArray(), true); return;
    case 13:
      // The count is filled by reference and the sums one field at a time, by field name. If the
      // sums come while the head is showing, this replaces the loading text in the footer.
      if (report_grid::ReadWholeSums(aData.toByteArray(), FWholeCount, [this](const TField& f) {
            FWholeSums.insert(f.FieldName(), f.AsCurrency());
          }))
        UpdateFooter();
      return;
    case 11: ShowDetail(aData.toByteArray(), false); return;
    case 10: {
      TakeAnswer(FStat.get(), aData.toByteArray());
      ShowWhenShown(FStat.get());
      ApplyGoodsFilter();
      return;
    }
    case 997:
      // A head whose whole did not come is no answer: the grid empties.
      if (FHeadShown) {
        FDetail->EmptyDataSet();
        FHeadShown = false;
        EnableWholeCommands(true);
      }
      // The button is freed whether the read worked or failed. A filter still pending means that
      // no rows came, so the old rows, left unfiltered by the search, are filtered again.
      bbtnSearch->setEnabled(true);
      DataLoadHide();
      if (FFilterPending) ApplyGoodsFilter();
      else UpdateFooter();
      return;
    default:
      return;
  }
}

// Loads a detail packet, either the head or the whole. The order matters: FHeadShown is set before
// ApplyGoodsFilter, whose footer update uses it to choose between the server's sums and those of
// the loaded rows.
void TGoodsSaleReporTForm::ShowDetail(const QByteArray& aPacket, bool aHead) {
  TClientDataSet* d = FDetail.get();
  // The whole after its head keeps the row and the scroll position.
  const bool keep = !aHead && FHeadShown && d == Shown();
  // The place must be noted before TakeAnswer closes the dataset, and is put back only after the
  // filter has settled which rows are visible.
  const report_grid::TPlace place = keep ? report_grid::PlaceOf(cxgrdbtvGoodsSaleReport, d) : report_grid::TPlace();
  TakeAnswer(d, aPacket);
  FHeadShown = aHead;
  EnableWholeCommands(!aHead);
  ShowWhenShown(d);
  ApplyGoodsFilter();
  if (keep) report_grid::PutBack(cxgrdbtvGoodsSaleReport, d, place);
}

void TGoodsSaleReporTForm::TakeAnswer(TClientDataSet* aData, const QByteArray& aPacket) {
  aData->Close();
  // The index goes with the old rows, so a sort set on them does not carry over to the new packet.
  aData->SetIndexFieldNames(QString());
  aData->DisableControls();
  aData->SetData(Variant(aPacket));
  aData->EnableControls();
}

void TGoodsSaleReporTForm::ShowWhenShown(TClientDataSet* aData) {
  // An answer for the dataset not on screen is kept but leaves the grid alone.
  if (aData != Shown()) return;
  FModel->SetDataSet(aData);
  // A layout is read only when its file differs from the one in the grid. Refreshing the same mode
  // therefore keeps widths and order the user has changed since.
  if (FLayoutShown != GridIniFile) {
    report_grid::RestoreLayout(GridIniFile, cxgrdbtvGoodsSaleReport, FModel, false);
    FLayoutShown = GridIniFile;
  }
  // The columns no layout sized open wide enough for their texts.
  report_grid::FitColumns(cxgrdbtvGoodsSaleReport, FModel);
  // The hidden columns are set last, so that the mode has the final word over a stored layout.
  ShowModeColumns();
}

// Printing, designing, exporting and sorting by header are off while only the head is loaded,
// since they would work on part of the rows.
void TGoodsSaleReporTForm::EnableWholeCommands(bool aOn) {
  for (QPushButton* b : {bbtnPrint, bbtnDesign}) b->setEnabled(aOn);
  FExport->setEnabled(aOn);
  cxgrdbtvGoodsSaleReport->horizontalHeader()->setSectionsClickable(aOn);
}

// Tells whether the view can be taken as ready. Without a head that is when no read is running,
// seen from the search button; with a head, when its sums have come and no filter narrows the
// rows. Old rows still visible during a new read do not count.
bool TGoodsSaleReporTForm::FirstScreenShown() const {
  const TClientDataSet* d = Shown();
  if (!d->Active()) return false;
  if (!FHeadShown) return bbtnSearch->isEnabled();
  return FWholeCount >= 0 && !Narrowed();
}

bool TGoodsSaleReporTForm::Narrowed() const {
  // An empty filter and the condition 1=1 both keep every row, so neither counts as narrowing.
  if (!FFilter.isEmpty() && FFilter != u"1=1") return true;
  const TGridColumnFilter* grid = TGridColumnFilter::Of(cxgrdbtvGoodsSaleReport);
  return grid && !grid->IsEmpty();
}

void TGoodsSaleReporTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  setWindowState(windowState() | Qt::WindowMaximized);
}

// The filter goes on both datasets, so a change of mode finds the other one filtered the same way.
// It also clears FFilterPending, which tells message 997 that nothing is left to do.
void TGoodsSaleReporTForm::ApplyGoodsFilter() {
  QStringList types, subTypes;
  for (int i = 0; i < cccbGoodsType->ItemCount(); ++i)
    if (cccbGoodsType->Checked(i)) types << cccbGoodsType->Description(i);
  for (int i = 0; i < cccbGoodsType1->ItemCount(); ++i)
    if (cccbGoodsType1->Checked(i)) subTypes << cccbGoodsType1->Description(i);
  const QString filter = goods_sale::GoodsFilter(edtGoodsID->text().trimmed(), types, subTypes);
  FFilter = filter;
  FFilterPending = false;
  // The statistics filtered by the boxes, and the detail the same
  // way so that the boxes act in every mode.
  for (TClientDataSet* d : {FStat.get(), FDetail.get()}) {
    d->SetFiltered(false);
    d->SetFilter(filter);
    d->SetFiltered(true);
  }
  UpdateFooter();
}

QString TGoodsSaleReporTForm::FooterText() const { return FFooter->text(); }

// Writes the count and sums of the shown rows. An inactive dataset leaves the old text standing.
void TGoodsSaleReporTForm::UpdateFooter() {
  TClientDataSet* d = Shown();
  if (!d->Active()) return;
  // While the head shows the footer is the whole's, from the server.
  const bool head = FHeadShown && d == FDetail.get();
  // The server's sums cover the whole result without the local filters. If the user has narrowed
  // the rows, they would not match the grid, so the loading text stays until the whole rows can be
  // summed here.
  if (head && (FWholeCount < 0 || Narrowed())) {
    FFooter->setText(QStringLiteral("数据加载中,合计稍后显示..."));
    return;
  }
  QStringList parts{QStringLiteral("合计:") + QString::number(head ? FWholeCount : d->RecordCount())};
  const std::pair<const char*, const char16_t*> sums[] = {
      {"F_AMOUNT", u"数量"}, {"F_SUM", u"金额"}, {"F_GATHERINGSUM", u"实收金额"}, {"F_GrossProfit", u"毛利"}};
  for (const auto& [field, caption] : sums)
    if (head) {
      // A field the server sent no sum for shows as 0.00 here, while below a field the dataset
      // lacks is left out altogether.
      parts << QString::fromUtf16(caption) + u':' + FWholeSums.value(QString::fromLatin1(field)).toFixed(2);
    } else if (d->FindField(QString::fromLatin1(field))) {
      const Variant v = d->Aggregate(QStringLiteral("SUM(%1)").arg(QString::fromLatin1(field)));
      // A sum over no rows comes back empty and is shown as 0.00.
      parts << QString::fromUtf16(caption) + u':' + (v.isEmptyOrNull() ? Currency() : v.toCurrency()).toFixed(2);
    }
  FFooter->setText(parts.join(QStringLiteral("    ")));
}

QString TGoodsSaleReporTForm::TemplateFile() const {
  switch (FShowType) {
    case 2: return QStringLiteral("Report/GoodsSaleStat.fr3");
    case 3: return QStringLiteral("Report/GoodsSaleFilterDetail.fr3");
    default: return QStringLiteral("Report/GoodsSaleDetail.fr3");
  }
}

void TGoodsSaleReporTForm::BuildReport() {
  // The old bindings are dropped before the template is loaded, and the datasets are bound afresh
  // to what was loaded. Both are bound in every mode, so a template may use either name.
  FReport->UnbindDataSets();
  const QString file = WexoAppFile(TemplateFile());
  // A missing template leaves the report as it is.
  if (QFile::exists(file)) FReport->LoadFromFile(file);
  FReport->BindDataSet(QStringLiteral("frxDBDataset1"), FDetail.get());
  FReport->BindDataSet(QStringLiteral("frxDBDataset2"), FStat.get());
  // A template is free to leave this memo out, so it is looked for before its first line is set to
  // the period.
  if (FReport->HasMemo(QStringLiteral("MemoBetweenDate")))
    FReport->SetMemoFirstLine(QStringLiteral("MemoBetweenDate"), dbdtehStart->text() + u'~' + dbdtehEnd->text());
}

void TGoodsSaleReporTForm::PrintReport() {
  BuildReport();
  TReportPreviewForm::ShowReport(*FReport, this);
  QDir::setCurrent(WexoAppPath());
}

void TGoodsSaleReporTForm::ExportToExcel() {
  report_grid::ExportToExcel(this, cxgrdbtvGoodsSaleReport, FModel, windowTitle() + QStringLiteral(".xls"));
  QDir::setCurrent(WexoAppPath());
}

void TGoodsSaleReporTForm::StoreLayout() {
  // FLayoutShown names the layout the grid really has, while GridIniFile may already belong to the
  // next mode. It is empty until a first answer was shown, so an untouched grid never overwrites a
  // stored layout.
  if (IsSaveGridIni && !FLayoutShown.isEmpty())
    report_grid::StoreLayout(FLayoutShown, cxgrdbtvGoodsSaleReport, FModel, false);
}

void TGoodsSaleReporTForm::RestoreGrid() {
  if (!report_grid::AskRestore(GridIniFile)) return;
  // Saving is turned off before the form closes; otherwise the destructor would write the current
  // columns back over the restored layout. The form has to be opened again for the grid to start
  // afresh.
  IsSaveGridIni = false;
  close();
}
