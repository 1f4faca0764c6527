#include "rotation/dispatch/input_worker_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"

using namespace DispatchData;

TInputWorkerForm::TInputWorkerForm(const TInputWorkerSources& aSources, QWidget* aOwner)
    : TBaseForm(aOwner), FS(aSources), FEntry(std::make_unique<TInputWorkerEntry>(aSources)) {
  setObjectName(QStringLiteral("InputWorkerForm"));
  setWindowTitle(QStringLiteral(u"输入工号后请按回车,如果要指定请在工号后输入+"));
  auto* v = new QVBoxLayout(this);
  grdConsumeWorker = new QTableWidget(0, 4, this);
  grdConsumeWorker->setHorizontalHeaderLabels(
      {QStringLiteral(u"职务"), QStringLiteral(u"工号"),
       SystemParameter.ClockNamed.isEmpty() ? QStringLiteral(u"点钟") : SystemParameter.ClockNamed, QStringLiteral(u"加钟")});
  v->addWidget(grdConsumeWorker);
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setToolTip(QStringLiteral(u"您可以输入以下命令并按回车提高您的操作速度:\r+:设置录入员工为指定\r-:删除项目为非指定\r.:保存数据\r"));
  v->addWidget(edtWorkerID);
  auto* sexes = new QHBoxLayout();
  btnFemale = new QPushButton(QStringLiteral(u"女"), this);
  btnMale = new QPushButton(QStringLiteral(u"男"), this);
  btnAny = new QPushButton(QStringLiteral(u"随意"), this);
  for (QPushButton* b : {btnFemale, btnMale, btnAny}) {
    sexes->addWidget(b);
    b->setVisible(ShopParameter.IsUseWorkerQueue);
    connect(b, &QPushButton::clicked, this, [this, b] { DefaultWorker(b->text()); });
  }
  v->addLayout(sexes);
  chkShowWorkerList = new QCheckBox(QStringLiteral(u"显示员工信息列表"), this);
  v->addWidget(chkShowWorkerList);
  grdWorker = new QTableWidget(0, 2, this);
  grdWorker->setHorizontalHeaderLabels({QStringLiteral(u"工号"), QStringLiteral(u"姓名")});
  grdWorker->hide();
  v->addWidget(grdWorker);
  auto* buttons = new QHBoxLayout();
  bbtnSave = new QPushButton(QStringLiteral(u"保存&S"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回&R"), this);
  buttons->addStretch();
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  v->addLayout(buttons);
  connect(chkShowWorkerList, &QCheckBox::toggled, grdWorker, &QWidget::setVisible);
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] { FieldEntered(); });
  connect(grdConsumeWorker, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (!FFilling && column == 1) CellEntered(row, grdConsumeWorker->item(row, column)->text());
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { accept(); });
  connect(bbtnReturn, &QPushButton::clicked, this, [this] { reject(); });
  FEntry->PrepareConsumeWorker();
  Fill();
}

TInputWorkerForm::~TInputWorkerForm() = default;

void TInputWorkerForm::Fill() {
  FFilling = true;
  TClientDataSet* w = FS.Workers;
  const TBookmark mark = w->GetBookmark();
  grdConsumeWorker->setRowCount(w->RecordCount());
  int row = 0;
  for (w->First(); !w->Eof(); w->Next(), ++row) {
    const QString worker = Text(w, QStringLiteral("F_WORKERID"));
    const QString job = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), worker, QStringLiteral("F_ID"));
    const QString values[] = {
        LookupText(FS.HeadShips, QStringLiteral("F_ID"), Text(w, QStringLiteral("F_HEADSHIPID")), QStringLiteral("F_NAME")),
        job.isEmpty() ? worker : job, Int(w, QStringLiteral("F_ISNAMED")) == 1 ? QStringLiteral(u"√") : QString(),
        Int(w, QStringLiteral("F_ISADDCLOCK")) == 1 ? QStringLiteral(u"√") : QString()};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(values[c]);
      if (c != 1) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      grdConsumeWorker->setItem(row, c, item);
    }
  }
  if (mark.IsValid() && w->BookmarkValid(mark)) w->GotoBookmark(mark);
  FFilling = false;
}

void TInputWorkerForm::FieldEntered() {
  const QString text = edtWorkerID->text().trimmed();
  if (text == u".") {
    accept();
    return;
  }
  if (!FEntry->ApplyFlagCommand(text)) FEntry->AssignFromField(text);
  edtWorkerID->clear();
  Fill();
}

void TInputWorkerForm::CellEntered(int row, const QString& text) {
  FS.Workers->SetRecNo(row + 1);
  FEntry->AssignWorker(text);
  Fill();
}

void TInputWorkerForm::DefaultWorker(const QString& word) {
  const QString archive = LookupText(FS.Technicians, QStringLiteral("F_ID"), word, QStringLiteral("F_ARCHIVESID"));
  if (archive.isEmpty()) {
    ReceptionInfo(QStringLiteral(u"未添加默认员工‘") + word + QStringLiteral(u"’") + u'\r' + QStringLiteral(u"请先添加默认员工！"));
    return;
  }
  TClientDataSet* w = FS.Workers;
  if (w->IsEmpty()) return;
  w->Edit();
  Set(w, QStringLiteral("F_WORKERID"), archive);
  w->Post();
  Fill();
}

void TInputWorkerForm::done(int r) {
  FEntry->FinishInput();
  IsSaved = true;
  TBaseForm::done(r);
}
