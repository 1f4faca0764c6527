#include "devices/forms/capture_form.h"

#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "devices/ip_camera.h"
#include "devices/service_photo.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/capture_rule_client.h"

namespace {

// A thumbnail that reports its clicks.
class TThumbnail : public QLabel {
 public:
  TThumbnail(const QImage& aPicture, QWidget* aOwner, std::function<void()> aClick, std::function<void()> aDouble)
      : QLabel(aOwner), FClick(std::move(aClick)), FDouble(std::move(aDouble)) {
    setPixmap(QPixmap::fromImage(aPicture));
    setScaledContents(true);
    setFrameShape(QFrame::Box);
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (FClick) FClick();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (FDouble) FDouble();
  }

 private:
  std::function<void()> FClick, FDouble;
};

const char* const PictureColumns[][2] = {{"F_AUTOID", "编号"}, {"F_FullName", "文件名"}, {"F_Hash", "哈希"},
                                         {"F_Size", "大小"},   {"F_Datetime", "时间"},   {"F_BaseDir", "基目录"},
                                         {"F_UserID", "操作员"}, {"F_ShopID", "店号"}};

QString LayoutFile() { return WexoAppFile(QStringLiteral("GridIni/CaptureFormCxgrid.ini")); }

}  // namespace

TViewPhotoFrm::TViewPhotoFrm(const QImage& aPicture, QWidget* aOwner) : TBaseForm(aOwner), FPicture(aPicture) {
  setObjectName(QStringLiteral("ViewPhotoFrm"));
  setWindowTitle(QStringLiteral(u"照片"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  imgPhoto = new QLabel(this);
  imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
  imgPhoto->setScaledContents(true);
  imgPhoto->setPixmap(QPixmap::fromImage(aPicture));
  imgPhoto->setMinimumSize(1, 1);
  layout->addWidget(imgPhoto);
  setWindowState(Qt::WindowMaximized);
}

void TViewPhotoFrm::mouseDoubleClickEvent(QMouseEvent*) { accept(); }
void TViewPhotoFrm::resizeEvent(QResizeEvent* event) { TBaseForm::resizeEvent(event); }

TCaptureForm::TCaptureForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsRecords(std::make_unique<TClientDataSet>(QStringLiteral("cdsRecords"))) {
  setObjectName(QStringLiteral("CaptureForm"));
  setWindowTitle(QStringLiteral(u"栖鹭守望管理中心"));
  resize(1000, 700);
  auto* top = new QVBoxLayout(this);

  // The filter and mode bar (server mode).
  FTopBar = new QWidget(this);
  auto* bar = new QHBoxLayout(FTopBar);
  bar->setContentsMargins(0, 0, 0, 0);
  cbAction = new QComboBox(FTopBar);
  cbAction->setObjectName(QStringLiteral("cbAction"));
  cbAction->addItems({QString(), QStringLiteral(u"改单删单"), QStringLiteral(u"充值"), QStringLiteral(u"转换卡"),
                      QStringLiteral(u"积分兑换"), QStringLiteral(u"结账"), QStringLiteral(u"挂账"),
                      QStringLiteral(u"修改会员")});
  edtKeyID = new QLineEdit(FTopBar);
  edtKeyID->setObjectName(QStringLiteral("edtKeyID"));
  edtStart = new QLineEdit(FTopBar);
  edtStart->setObjectName(QStringLiteral("edtStart"));
  edtEnd = new QLineEdit(FTopBar);
  edtEnd->setObjectName(QStringLiteral("edtEnd"));
  edtKeyID->setFixedWidth(120);
  for (QLineEdit* e : {edtStart, edtEnd}) {
    e->setInputMask(QStringLiteral("9999-99-99 99:99:99;_"));
    e->setFixedWidth(MomentWidth(e));
  }
  const auto button = [](QWidget* aOwner, const char* aName, const QString& aText) {
    auto* b = new QPushButton(aText, aOwner);
    b->setObjectName(QLatin1String(aName));
    b->setAutoDefault(false);
    // Narrower than Qt's least, so that the two moments fit the bar whole.
    b->setFixedWidth(std::max(60, b->fontMetrics().horizontalAdvance(aText) + 24));
    return b;
  };
  btnQuery = button(FTopBar, "btnQuery", QStringLiteral(u"查询"));
  btnRefresh = button(FTopBar, "btnRefresh", QStringLiteral(u"刷新"));
  btnExpand = button(FTopBar, "btnExpand", QStringLiteral(u"展开"));
  btnCollapse = button(FTopBar, "btnCollapse", QStringLiteral(u"收缩"));
  rbLocal = new QRadioButton(QStringLiteral(u"本地"), this);
  rbServer = new QRadioButton(QStringLiteral(u"服务器"), this);
  rbLocal->setEnabled(false);
  rbServer->setEnabled(false);
  bar->addWidget(new QLabel(QStringLiteral(u"操作名"), FTopBar));
  bar->addWidget(cbAction);
  bar->addWidget(new QLabel(QStringLiteral(u"单号"), FTopBar));
  bar->addWidget(edtKeyID);
  bar->addWidget(new QLabel(QStringLiteral(u"从"), FTopBar));
  bar->addWidget(edtStart);
  bar->addWidget(new QLabel(QStringLiteral(u"到"), FTopBar));
  bar->addWidget(edtEnd);
  for (QPushButton* b : {btnQuery, btnRefresh, btnExpand, btnCollapse}) bar->addWidget(b);
  bar->addStretch(1);
  top->addWidget(FTopBar);

  // Server mode: the grouped list and the record's pictures on the right.
  FServerPane = new QWidget(this);
  auto* server = new QHBoxLayout(FServerPane);
  server->setContentsMargins(0, 0, 0, 0);
  tvPictures = new QTreeWidget(FServerPane);
  tvPictures->setObjectName(QStringLiteral("tvPictures"));
  QStringList headers{QStringLiteral(u"操作名/单号")};
  for (const auto& c : PictureColumns) headers << QString::fromUtf8(c[1]);
  tvPictures->setHeaderLabels(headers);
  server->addWidget(tvPictures, 3);
  sbRight = new QScrollArea(FServerPane);
  sbRight->setObjectName(QStringLiteral("sbRight"));
  sbRight->setWidgetResizable(true);
  auto* right = new QWidget(sbRight);
  FRightLayout = new QVBoxLayout(right);
  FRightLayout->setAlignment(Qt::AlignTop);
  sbRight->setWidget(right);
  server->addWidget(sbRight, 1);
  top->addWidget(FServerPane, 1);

  // Reconcile mode: the records on the left, the fields above, the large
  // picture and the strip of thumbnails below.
  FReconcilePane = new QWidget(this);
  auto* reconcile = new QHBoxLayout(FReconcilePane);
  reconcile->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  gridRecords = new QTableView(FReconcilePane);
  gridRecords->setObjectName(QStringLiteral("gridRecords"));
  RecordModel = new TDataSetModel(cdsRecords.get(), this);
  RecordModel->SetReadOnly(true);
  gridRecords->setModel(RecordModel);
  gridRecords->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridRecords->setSelectionMode(QAbstractItemView::SingleSelection);
  gridRecords->setStyleSheet(QStringLiteral("QTableView::item:selected { background: #A6CAF0; color: black; }"));
  gridRecords->setFixedWidth(300);
  new TDataSetSelectionSync(gridRecords, RecordModel);
  left->addWidget(gridRecords, 1);
  auto* steps = new QHBoxLayout;
  btnPrior = button(FReconcilePane, "btnPrior", QStringLiteral(u"上一个"));
  btnNext = button(FReconcilePane, "btnNext", QStringLiteral(u"下一个"));
  btnSetting = button(FReconcilePane, "btnSetting", QStringLiteral(u"设置"));
  steps->addWidget(btnPrior);
  steps->addWidget(btnNext);
  steps->addWidget(btnSetting);
  left->addLayout(steps);
  reconcile->addLayout(left);
  auto* middle = new QVBoxLayout;
  pnlDetails = new QWidget(FReconcilePane);
  pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
  layDetails = new QGridLayout(pnlDetails);
  layDetails->setContentsMargins(0, 0, 0, 0);
  auto* details = new QScrollArea(FReconcilePane);
  details->setWidgetResizable(true);
  details->setWidget(pnlDetails);
  details->setFixedHeight(150);
  middle->addWidget(details);
  auto* messages = new QHBoxLayout;
  lblMessage = new QLabel(FReconcilePane);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setStyleSheet(QStringLiteral("color: red; font-size: 14pt;"));
  lblServer = new QLabel(FReconcilePane);
  lblServer->setObjectName(QStringLiteral("lblServer"));
  messages->addWidget(lblMessage, 1);
  messages->addWidget(lblServer);
  middle->addLayout(messages);
  imgLarge = new QLabel(FReconcilePane);
  imgLarge->setObjectName(QStringLiteral("imgLarge"));
  imgLarge->setScaledContents(true);
  imgLarge->setMinimumSize(16, 9);
  middle->addWidget(imgLarge, 1, Qt::AlignHCenter);
  sbBottom = new QScrollArea(FReconcilePane);
  sbBottom->setObjectName(QStringLiteral("sbBottom"));
  sbBottom->setFixedHeight(150);
  sbBottom->setWidgetResizable(true);
  FBottomStrip = new QWidget(sbBottom);
  FBottomLayout = new QHBoxLayout(FBottomStrip);
  FBottomLayout->setAlignment(Qt::AlignLeft);
  FBottomLayout->setContentsMargins(0, 0, 0, 0);
  sbBottom->setWidget(FBottomStrip);
  middle->addWidget(sbBottom);
  reconcile->addLayout(middle, 1);
  top->addWidget(FReconcilePane, 1);

  // The field chooser.
  pnlChooser = new QWidget(this);
  pnlChooser->setObjectName(QStringLiteral("pnlChooser"));
  auto* chooser = new QVBoxLayout(pnlChooser);
  chooser->addWidget(new QLabel(QStringLiteral(u"请选择要查看的列"), pnlChooser));
  lstFields = new QListWidget(pnlChooser);
  lstFields->setObjectName(QStringLiteral("lstFields"));
  lstFields->setFlow(QListView::TopToBottom);
  lstFields->setWrapping(true);
  lstFields->setResizeMode(QListView::Adjust);
  lstFields->setGridSize(QSize(180, 24));
  chooser->addWidget(lstFields);
  auto* chooserButtons = new QHBoxLayout;
  btnChooserOK = button(pnlChooser, "btnChooserOK", QStringLiteral(u"确定"));
  btnChooserCancel = button(pnlChooser, "btnChooserCancel", QStringLiteral(u"取消"));
  chooserButtons->addStretch(1);
  chooserButtons->addWidget(btnChooserOK);
  chooserButtons->addWidget(btnChooserCancel);
  chooser->addLayout(chooserButtons);
  pnlChooser->setFixedHeight(200);
  pnlChooser->hide();
  top->addWidget(pnlChooser);

  auto* status = new QHBoxLayout;
  status->addWidget(rbLocal);
  status->addWidget(rbServer);
  stMode = new QLabel(this);
  stMode->setObjectName(QStringLiteral("stMode"));
  stCount = new QLabel(this);
  stCount->setObjectName(QStringLiteral("stCount"));
  stSource = new QLabel(this);
  stSource->setObjectName(QStringLiteral("stSource"));
  for (QLabel* l : {stMode, stCount, stSource}) {
    l->setFrameShape(QFrame::StyledPanel);
    status->addWidget(l, 1);
  }
  top->addLayout(status);

  cdsRecords->FieldDefs().Add(QStringLiteral("F_DateTime"), ftDateTime);
  cdsRecords->FieldDefs().Add(QStringLiteral("F_Type"), ftString, 12);
  cdsRecords->FieldDefs().Add(QStringLiteral("F_KeyID"), ftString, 50);
  cdsRecords->CreateDataSet();
  cdsRecords->FieldByName(QStringLiteral("F_DateTime"))->SetDisplayLabel(QStringLiteral(u"时间"));
  cdsRecords->FieldByName(QStringLiteral("F_DateTime"))->DisplayFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
  cdsRecords->FieldByName(QStringLiteral("F_Type"))->SetDisplayLabel(QStringLiteral(u"类型"));
  cdsRecords->FieldByName(QStringLiteral("F_KeyID"))->SetDisplayLabel(QStringLiteral(u"单号"));
  RecordModel->Refresh();

  // The server list's layout.
  QSettings layout(LayoutFile(), QSettings::IniFormat);
  const QByteArray header = layout.value(QStringLiteral("Layout/Header")).toByteArray();
  if (!header.isEmpty()) tvPictures->header()->restoreState(header);

  connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshList(); });
  connect(btnQuery, &QPushButton::clicked, this, [this] { ApplyFilter(); });
  connect(btnExpand, &QPushButton::clicked, tvPictures, &QTreeWidget::expandAll);
  connect(btnCollapse, &QPushButton::clicked, tvPictures, &QTreeWidget::collapseAll);
  connect(btnNext, &QPushButton::clicked, this, [this] { Step(1); });
  connect(btnPrior, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(btnSetting, &QPushButton::clicked, this, [this] { ShowFieldChooser(); });
  connect(btnChooserOK, &QPushButton::clicked, this, [this] { AcceptFieldChooser(); });
  connect(btnChooserCancel, &QPushButton::clicked, pnlChooser, &QWidget::hide);
  connect(gridRecords, &QTableView::doubleClicked, this, [this] { ShowCurrentRecord(); });
  connect(tvPictures, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem) {
    if (!isVisible() || aItem->childCount() > 0) return;
    ShowRecord(aItem->data(0, Qt::UserRole).toString(), aItem->data(0, Qt::UserRole + 1).toString());
  });
}

TCaptureForm::~TCaptureForm() {
  Choices.Save();
  QSettings layout(LayoutFile(), QSettings::IniFormat);
  layout.setValue(QStringLiteral("Layout/Header"), tvPictures->header()->saveState());
  RecordModel->SetDataSet(nullptr);
}

void TCaptureForm::SetMode(int aMode) {
  FMode = aMode;
  const bool server = aMode == 1;
  FTopBar->setVisible(server);
  FServerPane->setVisible(server);
  FReconcilePane->setVisible(!server);
  rbServer->setChecked(true);
  stMode->setText(server ? QStringLiteral(u"模式:服务器") : QStringLiteral(u"模式:对账"));
  if (server) RefreshList();
  else TServicePhoto::SendSyncFiles();
}

void TCaptureForm::RefreshList() {
  if (FMode != 1) {
    stMode->setText(QStringLiteral(u"模式:对账"));
    return;
  }
  TServicePhoto::SendSyncFiles();
  ServerRows.clear();
  QString error;
  const TGetImageClient client(TServicePhoto::Address(), TServicePhoto::Port2().toInt());
  if (!TServicePhoto::Address().trimmed().isEmpty() && !client.all(ServerRows, &error))
    LogError(QStringLiteral(u"[图片服务器]查询失败:") + error);
  FillList();
  stMode->setText(QStringLiteral(u"模式:服务器"));
  stCount->setText(QStringLiteral(u"总文件数: %1").arg(ServerRows.size()));
}

// The rows that pass the filter, grouped by action, then key.
void TCaptureForm::FillList() {
  tvPictures->clear();
  TDateTime from, to;
  const bool hasFrom = TDateTime::TryStrToDateTime(edtStart->text(), &from);
  const bool hasTo = TDateTime::TryStrToDateTime(edtEnd->text(), &to);
  std::map<QString, QTreeWidgetItem*> actions, keys;
  for (const TCapturePicture& p : ServerRows) {
    if (!cbAction->currentText().isEmpty() && p.Action != cbAction->currentText()) continue;
    if (!edtKeyID->text().trimmed().isEmpty() && p.KeyID != edtKeyID->text().trimmed()) continue;
    TDateTime when;
    TDateTime::TryStrToDateTime(p.Datetime, &when);
    if ((hasFrom && when < from) || (hasTo && when > to)) continue;
    QTreeWidgetItem*& action = actions[p.Action];
    if (!action) action = new QTreeWidgetItem(tvPictures, {p.Action});
    QTreeWidgetItem*& key = keys[p.Action + u'\n' + p.KeyID];
    if (!key) key = new QTreeWidgetItem(action, {p.KeyID});
    auto* row = new QTreeWidgetItem(key, {QString(), p.AutoID, p.FullName, p.Hash, QString::number(p.Size), p.Datetime,
                                          p.BaseDir, p.UserID, p.ShopID});
    row->setData(0, Qt::UserRole, p.KeyID);
    row->setData(0, Qt::UserRole + 1, p.Action);
  }
  tvPictures->expandAll();
}

void TCaptureForm::ApplyFilter() {
  if (FMode != 1) return;
  FillList();
}

void TCaptureForm::SetData(TClientDataSet* aRows, const QString& aKeyIDFieldName, int aType) {
  KeyIDFieldName = aKeyIDFieldName;
  SetMode(2);
  FCallerRows = std::make_unique<TClientDataSet>(QStringLiteral("cdsCaller"));
  FCallerRows->CloneCursor(aRows, false, true);
  // The clone starts at the caller's row.
  if (TField* key = aRows->FindField(aKeyIDFieldName)) FCallerRows->Locate(aKeyIDFieldName, key->AsVariant());
  BuildDBText(aType);
}

void TCaptureForm::BuildDBText(int aType) {
  stSource->setText(CaptureSourceText(aType));
  std::vector<TCaptureRecord> records;
  QString current;
  if (aType == 10) {
    const QDate today = QDate::currentDate();
    TClientDataSet rows(QStringLiteral("cdsCaptures"));
    try {
      FillCdsData(&rows, TCaptureRuleClient().GetCapturesByTime(TDateTime::fromQDateTime(QDateTime(today, QTime(0, 0, 1))),
                                                                TDateTime::fromQDateTime(QDateTime(today, QTime(23, 59, 59)))));
    } catch (const std::exception& e) {
      LogError(QStringLiteral(u"查询单子数据发生异常:") + QString::fromUtf8(e.what()));
    }
    if (rows.Active())
      for (rows.First(); !rows.Eof(); rows.Next())
        records.push_back({rows.FieldByName(QStringLiteral("F_DateTime"))->AsDateTime(),
                           rows.FieldByName(QStringLiteral("F_Type"))->AsString(),
                           rows.FieldByName(QStringLiteral("F_KeyID"))->AsString()});
  } else if (FCallerRows) {
    if (TField* key = FCallerRows->FindField(KeyIDFieldName)) current = key->AsString();
    records = BuildCaptureRecords(*FCallerRows, KeyIDFieldName, aType);
  }
  cdsRecords->EmptyDataSet();
  for (const TCaptureRecord& r : records) {
    cdsRecords->Append();
    cdsRecords->FieldByName(QStringLiteral("F_DateTime"))->SetAsDateTime(r.DateTime);
    cdsRecords->FieldByName(QStringLiteral("F_Type"))->SetAsString(r.Type);
    cdsRecords->FieldByName(QStringLiteral("F_KeyID"))->SetAsString(r.KeyID);
    cdsRecords->Post();
  }
  RecordModel->Refresh();
  if (cdsRecords->IsEmpty()) return;
  cdsRecords->First();
  if (aType != 10) cdsRecords->Locate(QStringLiteral("F_KeyID"), Variant(current));
  ShowCurrentRecord();
}

void TCaptureForm::ShowCurrentRecord() {
  if (!cdsRecords->Active() || cdsRecords->IsEmpty()) return;
  ShowRecord(cdsRecords->FieldByName(QStringLiteral("F_KeyID"))->AsString(),
             cdsRecords->FieldByName(QStringLiteral("F_Type"))->AsString());
}

void TCaptureForm::Step(int aBy) {
  if (FMode != 2 || !cdsRecords->Active() || cdsRecords->IsEmpty()) return;
  const int before = cdsRecords->RecNo();
  if (aBy > 0) cdsRecords->Next();
  else cdsRecords->Prior();
  if (cdsRecords->RecNo() == before) {
    const bool none = lblMessage->text().startsWith(QStringLiteral(u"该单子无抓拍"));
    const QString edge = aBy > 0 ? QStringLiteral(u"已到底部") : QStringLiteral(u"已到顶部");
    lblMessage->setText(none ? QStringLiteral(u"该单子无抓拍") + u'\n' + u' ' + edge : edge);
    return;
  }
  ShowCurrentRecord();
}

void TCaptureForm::ShowRecord(const QString& aKeyID, const QString& aAction) {
  if (FMode == 2) {
    while (QLayoutItem* item = layDetails->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    DetailFields.clear();
    DetailsType = cdsRecords->Active() && !cdsRecords->IsEmpty()
                      ? cdsRecords->FieldByName(QStringLiteral("F_Type"))->AsString()
                      : aAction;
    TClientDataSet info(QStringLiteral("cdsInfo"));
    try {
      FillCdsData(&info, TCaptureRuleClient().GetInfosByIDnType(aKeyID, DetailsType));
    } catch (const std::exception& e) {
      LogError(QStringLiteral(u"查询单子数据发生异常:") + QString::fromUtf8(e.what()));
    }
    int n = 0;
    if (info.Active()) {
      info.First();
      for (int i = 0; i < info.FieldCount(); ++i) {
        TField* f = info.Fields(i);
        if (TCaptureFieldChoices::IsInternalField(f->FieldName())) continue;
        DetailFields << f->FieldName();
        if (!Choices.IsFieldShown(f->FieldName(), DetailsType)) continue;
        const QString text = TCaptureFieldChoices::GetFieldLabel(f->FieldName(), DetailsType) + u':' +
                             (info.IsEmpty() ? QString() : f->DisplayText());
        auto* label = new QLabel(text, pnlDetails);
        label->setObjectName(QStringLiteral("lbl") + f->FieldName());
        label->setContentsMargins(10, 10, 10, 10);
        label->setMaximumWidth(200);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        label->setToolTip(text);
        if (f->FieldName().compare(QStringLiteral("F_CHANGEMODE"), Qt::CaseInsensitive) == 0 ||
            f->FieldName().compare(QStringLiteral("F_TYPE"), Qt::CaseInsensitive) == 0)
          label->setStyleSheet(QStringLiteral("color: red; font-size: 12pt;"));
        layDetails->addWidget(label, n / 4, n % 4);
        ++n;
      }
    }
    if (aKeyID.isEmpty()) return;
  }
  lblServer->clear();
  ClearThumbnails();
  const QString address = TServicePhoto::Address().trimmed();
  if (address.isEmpty()) {
    lblServer->setText(QStringLiteral(u"图片服务器未配置"));
    return;
  }
  const int port = TServicePhoto::Port2().toInt();
  if (!ProbeTcpPort(address, port)) {
    lblServer->setText(QStringLiteral(u"图片查看服务异常,请检查"));
    return;
  }
  lblMessage->clear();
  const TGetImageClient client(address, port);
  std::vector<TCapturePicture> rows;
  QString error;
  const auto status = [this] {
    if (FMode == 1) stSource->setText(QStringLiteral(u"图片数: %1").arg(Pictures.size()));
    else
      stCount->setText(QStringLiteral(u"条目: %1/%2").arg(cdsRecords->RecNo()).arg(cdsRecords->RecordCount()));
  };
  if (!client.key(aKeyID, aAction, rows, &error)) {
    LogError(QStringLiteral(u"%1,%2查询失败:%3").arg(aKeyID, aAction, error));
    lblServer->setText(QStringLiteral(u"[图片服务器]未查询到相关单子"));
    lblMessage->setText(QStringLiteral(u"该单子无抓拍"));
    status();
    return;
  }
  if (rows.empty()) lblMessage->setText(QStringLiteral(u"该单子无抓拍"));
  for (const TCapturePicture& p : rows) {
    QString fetchError;
    const QByteArray bytes = client.hash(p.Hash, &fetchError);
    if (bytes.isEmpty()) {
      LogError(QStringLiteral(u"[Hash]读取图片发生异常:") + fetchError);
      continue;
    }
    QImage picture;
    if (!picture.loadFromData(bytes, "JPEG")) continue;
    AddThumbnail(picture);
  }
  status();
  if (FMode == 2 && !Pictures.empty()) ShowLarge(0);
}

void TCaptureForm::ClearThumbnails() {
  Pictures.clear();
  FLarge = -1;
  imgLarge->clear();
  for (QLayout* l : {static_cast<QLayout*>(FBottomLayout), static_cast<QLayout*>(FRightLayout)})
    while (QLayoutItem* item = l->takeAt(0)) {
      delete item->widget();
      delete item;
    }
}

void TCaptureForm::AddThumbnail(const QImage& aPicture) {
  const int index = int(Pictures.size());
  Pictures.push_back(aPicture);
  if (FMode == 2) {
    const int height = std::max(9, sbBottom->height() - 40);
    auto* thumb = new TThumbnail(aPicture, FBottomStrip, [this, index] { ShowLarge(index); }, nullptr);
    thumb->setFixedSize(height / 9 * 16, height);
    FBottomLayout->addWidget(thumb);
  } else {
    const int width = std::max(16, sbRight->viewport()->width() - 20);
    auto* thumb = new TThumbnail(aPicture, sbRight->widget(), nullptr, [this, index] {
      TViewPhotoFrm view(Pictures[size_t(index)], this);
      view.exec();
    });
    thumb->setFixedSize(width, width / 16 * 9);
    FRightLayout->addWidget(thumb);
  }
}

void TCaptureForm::ShowLarge(int aIndex) {
  if (aIndex < 0 || size_t(aIndex) >= Pictures.size()) return;
  FLarge = aIndex;
  imgLarge->setPixmap(QPixmap::fromImage(Pictures[size_t(aIndex)]));
  resizeEvent(nullptr);
}

// The large picture keeps 16:9 in its panel.
void TCaptureForm::resizeEvent(QResizeEvent* event) {
  if (event) TBaseForm::resizeEvent(event);
  const int height = std::max(29, imgLarge->parentWidget()->height() - sbBottom->height() - 150 - 60);
  imgLarge->setFixedSize((height - 20) / 9 * 16, height - 20);
}

void TCaptureForm::keyPressEvent(QKeyEvent* event) {
  if (FMode == 2 && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
    Step(event->key() == Qt::Key_Down ? 1 : -1);
    return;
  }
  if (FMode == 1 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(event);
}

void TCaptureForm::ShowFieldChooser() {
  if (FMode != 2) return;
  lstFields->clear();
  for (const QString& field : DetailFields) {
    auto* item = new QListWidgetItem(TCaptureFieldChoices::GetFieldLabel(field, DetailsType), lstFields);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Choices.IsFieldShown(field, DetailsType) ? Qt::Checked : Qt::Unchecked);
  }
  pnlChooser->show();
}

void TCaptureForm::AcceptFieldChooser() {
  for (int i = 0; i < lstFields->count(); ++i)
    Choices.SetFieldShown(lstFields->item(i)->text(), DetailsType, lstFields->item(i)->checkState() == Qt::Checked);
  pnlChooser->hide();
}
