/*
 * Shows a report's prepared pages one at a time and lets the user move, zoom, print and export
 * them. Changes of report, page or zoom go through UpdateState, which copies the new values into
 * the page widget and brings the label, buttons and zoom box into line. The page widget holds a
 * raw pointer into the pages that FPrepared shares, so UpdateState must run whenever FPrepared is
 * replaced. Preparing and printing run under a progress window, and an EReportError ends in a
 * message box and a false result.
 */
#include "reportengine/report_preview_form.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/message_box_host.h"
#include "reportengine/report.h"
#include "reportengine/report_progress.h"

namespace {

const QString kPreviewCaption = QStringLiteral(u"岚舟软件提示");
// Pixels per millimetre at zoom 1, taking 96 pixels to the 25.4 mm inch: about 3.78, so a 210 mm
// wide page takes about 794 pixels.
constexpr double kScreenDotsPerMm = 96 / 25.4;

void Tell(QWidget* parent, const QString& text) {
  TMessageBoxHost::Current().MessageBox(parent, text, kPreviewCaption, MB::OK | MB::ICONINFORMATION);
}

}  // namespace

// One page drawn at the preview's zoom, with a grey border around it.
class TPreviewPage : public QWidget {
 public:
  // An opaque widget gets no background from Qt, so paintEvent has to fill its whole area itself,
  // even with no page set.
  explicit TPreviewPage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
  const TPreparedPage* Page = nullptr;
  double DotsPerMm = kScreenDotsPerMm;
  static constexpr int Border = 12;

  // Must run after Page or DotsPerMm changes, since the scroll area takes its range from this
  // size. A 210 mm page at zoom 1 gives 793 + 24 = 817 pixels of width.
  void Resize() {
    if (!Page) {
      setFixedSize(1, 1);
      return;
    }
    setFixedSize(int(Page->Size.width() * DotsPerMm) + 2 * Border, int(Page->Size.height() * DotsPerMm) + 2 * Border);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    if (!Page) return;
    const QRectF paper(Border, Border, Page->Size.width() * DotsPerMm, Page->Size.height() * DotsPerMm);
    p.fillRect(paper.translated(3, 3), QColor(80, 80, 80));
    p.fillRect(paper, Qt::white);
    p.setClipRect(paper);
    PaintPreparedPage(p, *Page, paper.topLeft(), DotsPerMm);
  }
};

TReportPreview::TReportPreview(QWidget* parent) : QWidget(parent) {
  auto* tools = new QHBoxLayout;
  auto button = [&](QToolButton*& b, const QString& name, const QString& text) {
    b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->addWidget(b);
  };
  button(btnFirst, QStringLiteral("btnFirst"), QStringLiteral(u"首页"));
  button(btnPrior, QStringLiteral("btnPrior"), QStringLiteral(u"上一页"));
  lblPage = new QLabel(this);
  lblPage->setObjectName(QStringLiteral("lblPage"));
  tools->addWidget(lblPage);
  button(btnNext, QStringLiteral("btnNext"), QStringLiteral(u"下一页"));
  button(btnLast, QStringLiteral("btnLast"), QStringLiteral(u"末页"));
  cbZoom = new QComboBox(this);
  cbZoom->setObjectName(QStringLiteral("cbZoom"));
  // Each entry carries its zoom factor as data; 0.0 stands for page width and is told apart in the
  // activated handler. Index 2 is 100 %, matching the initial FZoom of 1.
  for (int z : {50, 75, 100, 150, 200}) cbZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
  cbZoom->addItem(QStringLiteral(u"页宽"), 0.0);
  cbZoom->setCurrentIndex(2);
  tools->addWidget(cbZoom);
  button(btnPrint, QStringLiteral("btnPrint"), QStringLiteral(u"打印"));
  button(btnPdf, QStringLiteral("btnPdf"), QStringLiteral(u"导出PDF"));
  tools->addStretch();

  FScroll = new QScrollArea(this);
  FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  FScroll->setBackgroundRole(QPalette::Dark);
  FPageView = new TPreviewPage(FScroll);
  FScroll->setWidget(FPageView);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(tools);
  layout->addWidget(FScroll, 1);

  connect(btnFirst, &QToolButton::clicked, this, [this] { SetPageIndex(0); });
  connect(btnPrior, &QToolButton::clicked, this, [this] { SetPageIndex(FPage - 1); });
  connect(btnNext, &QToolButton::clicked, this, [this] { SetPageIndex(FPage + 1); });
  connect(btnLast, &QToolButton::clicked, this, [this] { SetPageIndex(PageCount() - 1); });
  connect(btnPrint, &QToolButton::clicked, this, [this] { PrintReport(); });
  connect(btnPdf, &QToolButton::clicked, this, [this] { ExportPdf(); });
  // activated fires only when the user picks an entry, so the setCurrentIndex call in UpdateState
  // doesn't come back here.
  connect(cbZoom, &QComboBox::activated, this, [this](int i) {
    const double z = cbZoom->itemData(i).toDouble();
    if (z > 0)
      SetZoom(z);
    else
      FitWidth();
  });
  UpdateState();
}

TReportPreview::~TReportPreview() = default;

void TReportPreview::SetReport(TReport* report) {
  FReport = report;
  FPrepared = report ? report->PreparedShared() : nullptr;
  FPage = 0;
  UpdateState();
}

bool TReportPreview::PrepareAndShow() {
  if (!FReport) return false;
  try {
    // An exception destroys the progress window before the handler runs, so the message box opens
    // with the report's former callback back in place. FPrepared isn't touched on failure, and the
    // preview keeps its earlier pages.
    TReportProgressWindow progress(*FReport, this);
    FReport->Prepare();
  } catch (const EReportError& e) {
    Tell(this, e.Message());
    return false;
  }
  Refresh();
  return true;
}

void TReportPreview::Refresh() {
  FPrepared = FReport ? FReport->PreparedShared() : nullptr;
  FPage = 0;
  UpdateState();
}

int TReportPreview::PageCount() const { return FPrepared ? FPrepared->PageCount() : 0; }

void TReportPreview::SetPageIndex(int page) {
  // Callers may pass an index outside the range: -1 from the first page becomes 0. Without pages
  // the upper limit is held at 0, because clamp requires it not to lie below the lower one.
  FPage = std::clamp(page, 0, std::max(0, PageCount() - 1));
  UpdateState();
  FScroll->verticalScrollBar()->setValue(0);
}

void TReportPreview::SetZoom(double zoom) {
  FZoom = std::clamp(zoom, 0.1, 8.0);
  UpdateState();
}

// Works out the zoom once from the present viewport; a later resize doesn't repeat it. With a 210
// mm page and a 900 pixel viewport, 876 / 793.7 gives about 1.10.
void TReportPreview::FitWidth() {
  if (!PageCount()) return;
  const double width = FPrepared->Pages[size_t(FPage)].Size.width() * kScreenDotsPerMm;
  const int room = FScroll->viewport()->width() - 2 * TPreviewPage::Border;
  if (width > 0 && room > 0) SetZoom(room / width);
}

bool TReportPreview::PrintReport() {
  if (!FReport || !PageCount()) return false;
  try {
    TReportProgressWindow progress(*FReport, this);
    FReport->Print();
  } catch (const EReportError& e) {
    Tell(this, QStringLiteral(u"打印失败：") + e.Message());
    return false;
  }
  return true;
}

bool TReportPreview::ExportPdf() {
  if (!FReport || !PageCount()) return false;
  QString name = FReport->Template().Title.isEmpty() ? QStringLiteral(u"报表") : FReport->Template().Title;
  const QString path = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出PDF"), name + QStringLiteral(".pdf"),
                                                               QStringLiteral(u"PDF 文件 (*.pdf)"));
  if (path.isEmpty()) return false;
  try {
    WritePdf(*FPrepared, path);
  } catch (const EReportError& e) {
    Tell(this, e.Message());
    return false;
  }
  return true;
}

void TReportPreview::UpdateState() {
  const int count = PageCount();
  FPageView->Page = count ? &FPrepared->Pages[size_t(std::min(FPage, count - 1))] : nullptr;
  FPageView->DotsPerMm = kScreenDotsPerMm * FZoom;
  FPageView->Resize();
  FPageView->update();
  lblPage->setText(count ? QStringLiteral(u"第 %1 / %2 页").arg(FPage + 1).arg(count) : QStringLiteral(u"没有页面"));
  btnFirst->setEnabled(FPage > 0);
  btnPrior->setEnabled(FPage > 0);
  btnNext->setEnabled(FPage + 1 < count);
  btnLast->setEnabled(FPage + 1 < count);
  btnPrint->setEnabled(count > 0);
  btnPdf->setEnabled(count > 0);
  const int z = qRound(FZoom * 100);
  // The factor is rebuilt with the same division as the entries, so the doubles compare equal. A
  // zoom with no entry, say 1.1 from FitWidth, finds -1 and leaves the box as it is.
  const int i = cbZoom->findData(z / 100.0);
  if (i >= 0) cbZoom->setCurrentIndex(i);
}

TReportPreviewForm::TReportPreviewForm(TReport& report, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ReportPreviewForm"));
  setWindowTitle(report.Template().Title.isEmpty() ? QStringLiteral(u"打印预览")
                                                   : QStringLiteral(u"打印预览 - ") + report.Template().Title);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  FPreview = new TReportPreview(this);
  FPreview->SetReport(&report);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(FPreview);
  resize(900, 700);
}

// The form lives on the stack and exec blocks until it closes, so the report only has to outlive
// this call.
void TReportPreviewForm::ShowReport(TReport& report, QWidget* parent) {
  TReportPreviewForm form(report, parent);
  if (!form.Preview()->PrepareAndShow()) return;
  form.exec();
}
