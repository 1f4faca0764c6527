// Painting prepared pages: the preview, printers and PDF share it.
#include <zint.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <mutex>

#include "reportengine/report.h"
#include "reportengine/report_fonts.h"

// Sizes of zero or less become 9 points. The size stays in points so that pointSizeF() can be read
// back; PaintObject converts it to pixels for its own scale.
QFont ReportFont(const TReportFont& f) {
  QFont font;
  font.setFamilies({f.Family, QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  font.setPointSizeF(f.Size > 0 ? f.Size : 9);
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  return font;
}

// The image is built on the first call and lives until the program ends, so callers must not
// delete it. One pixel is enough because only its resolution matters: 10000 dots a metre is 10 a
// millimetre.
QPaintDevice* MeasureDevice() {
  static QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(10000);
    image.setDotsPerMeterY(10000);
    return image;
  }();
  return &device;
}

namespace {

// Owns one zint symbol, so each way out of PaintCode frees it, the early return for invalid
// content included.
struct TZintSymbol {
  zint_symbol* S = ZBarcode_Create();
  ~TZintSymbol() { ZBarcode_Delete(S); }
};

// The object's kind decides before its symbology name, which is compared without regard to case.
// An empty or unknown name falls back to Code 128.
int Symbology(const TReportObject& o) {
  if (o.Kind == TObjectKind::QRCode) return BARCODE_QRCODE;
  const QString s = o.Symbology.toLower();
  if (s == u"code39") return BARCODE_CODE39;
  if (s == u"ean13") return BARCODE_EANX;
  return BARCODE_CODE128;
}

// Has zint encode the text into rectangles in its own units, then scales them into r. An empty
// code paints nothing.
void PaintCode(QPainter& p, const TReportObject& o, const QString& code, const QRectF& r) {
  if (code.isEmpty()) return;
  TZintSymbol z;
  z.S->symbology = Symbology(o);
  z.S->input_mode = UNICODE_MODE;
  z.S->show_hrt = 0;
  const QByteArray data = code.toUtf8();
  // The length is passed in bytes of UTF-8, not characters, to match UNICODE_MODE.
  const int rc = ZBarcode_Encode_and_Buffer_Vector(z.S, reinterpret_cast<const unsigned char*>(data.constData()),
                                                   int(data.size()), 0);
  // Return codes below ZINT_ERROR are warnings and still give a usable symbol. The size checks
  // also keep the divisions below from dividing by zero.
  if (rc >= ZINT_ERROR || !z.S->vector || z.S->vector->width <= 0 || z.S->vector->height <= 0) {
    p.save();
    p.setPen(Qt::red);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral(u"条码内容无效：") + code);
    p.restore();
    return;
  }
  // Bars stretch to fill the rectangle, each axis with its own factor. A QR code takes the smaller
  // one: a 50 by 50 symbol in a 30 by 20 rectangle gets min(0.6, 0.4) = 0.4, is 20 wide and moves
  // right by 5.
  double sx = r.width() / z.S->vector->width, sy = r.height() / z.S->vector->height;
  QPointF at = r.topLeft();
  if (o.Kind == TObjectKind::QRCode) {  // square modules, centred
    sx = sy = std::min(sx, sy);
    at += QPointF((r.width() - z.S->vector->width * sx) / 2, (r.height() - z.S->vector->height * sy) / 2);
  }
  p.save();
  // An outline would widen the dark modules and narrow the gaps between them, so only the brush
  // paints.
  p.setPen(Qt::NoPen);
  p.setBrush(o.Color);
  for (zint_vector_rect* v = z.S->vector->rectangles; v; v = v->next)
    p.drawRect(QRectF(at.x() + v->x * sx, at.y() + v->y * sy, v->width * sx, v->height * sy));
  p.restore();
}

// Paints one object, turning millimetres into device dots with mm. Text, pictures and codes break
// out of the switch to reach the frame at the end; lines and rectangles return before it.
void PaintObject(QPainter& p, const TPreparedObject& po, QPointF origin, double mm) {
  const TReportObject& o = *po.Source;
  const QRectF r(origin.x() + po.Rect.x() * mm, origin.y() + po.Rect.y() * mm, po.Rect.width() * mm,
                 po.Rect.height() * mm);
  // At least one dot wide, so thin lines survive a coarse device: 0.1 mm at 4 dots a millimetre
  // would be 0.4 dots.
  const QPen pen(o.Color, std::max(1.0, o.FrameWidth * mm));
  switch (o.Kind) {
    case TObjectKind::Text: {
      QFont font = ReportFont(o.Font);
      // A pixel size ties the text to the same scale as the rectangles, whatever resolution the
      // device reports. 9 points at 10 dots a millimetre is 9 * 25.4 / 72 * 10 = 31.75, so 32
      // pixels.
      font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 25.4 / 72.0 * mm)));
      if (o.FillColor.isValid()) p.fillRect(r, o.FillColor);
      p.setFont(font);
      p.setPen(o.Color);
      int flags = o.WordWrap ? Qt::TextWordWrap : 0;
      flags |= o.HAlign == THAlign::Center ? Qt::AlignHCenter : o.HAlign == THAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
      flags |= o.VAlign == TVAlign::Center ? Qt::AlignVCenter : o.VAlign == TVAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
      const double gap = 0.5 * mm;
      if (!po.Text.isEmpty()) p.drawText(r.adjusted(gap, 0, -gap, 0), flags, po.Text);
      break;
    }
    case TObjectKind::Line:
      p.setPen(pen);
      p.drawLine(r.topLeft(), r.bottomRight());
      return;
    case TObjectKind::Rectangle:
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
      return;
    case TObjectKind::Picture:
      if (!o.Picture.isNull()) {
        // The picture keeps its proportions and is centred, leaving space on two sides when the
        // shapes differ.
        const QSizeF size = QSizeF(o.Picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size), o.Picture);
      }
      break;
    case TObjectKind::Barcode:
    case TObjectKind::QRCode:
      PaintCode(p, o, po.Text, r);
      break;
  }
  if (o.Frame) {
    p.setPen(pen);
    if (o.Frame & fsLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (o.Frame & fsTop) p.drawLine(r.topLeft(), r.topRight());
    if (o.Frame & fsRight) p.drawLine(r.topRight(), r.bottomRight());
    if (o.Frame & fsBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
  }
}

// Each side is at least 10 mm. ExactMatch keeps the given size from being swapped for a standard
// one close to it.
QPageSize PageSizeOf(const TPreparedPage& page) {
  return QPageSize(QSizeF(std::max(10.0, page.Size.width()), std::max(10.0, page.Size.height())),
                   QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

// Objects are painted in list order, so later ones cover earlier ones, and those without a Source
// are skipped. The painter's state is saved around the whole page, not each object, so every kind
// must set the pen, brush or font it relies on.
void PaintPreparedPage(QPainter& painter, const TPreparedPage& page, QPointF origin, double dotsPerMm) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const TPreparedObject& o : page.Objects)
    if (o.Source) PaintObject(painter, o, origin, dotsPerMm);
  painter.restore();
}

// Returns page indexes in output order, with at least one copy. Three pages in two copies give 0 1
// 2 0 1 2 collated and 0 0 1 1 2 2 otherwise.
std::vector<int> PrintOrder(int pages, int copies, bool collate) {
  std::vector<int> order;
  copies = std::max(1, copies);
  if (collate) {
    for (int c = 0; c < copies; ++c)
      for (int p = 0; p < pages; ++p) order.push_back(p);
  } else {
    for (int p = 0; p < pages; ++p)
      for (int c = 0; c < copies; ++c) order.push_back(p);
  }
  return order;
}

QStringList PrintSystemPrinterNames() { return QPrinterInfo::availablePrinterNames(); }

QString PrintSystemDefaultPrinter() { return QPrinterInfo::defaultPrinterName(); }

// Returns the name as the system spells it. An empty or unknown name gives the default printer,
// and an empty result makes Print write a PDF instead.
QString ResolvePrinterName(const QString& name) {
  const QStringList installed = QPrinterInfo::availablePrinterNames();
  for (const QString& p : installed)
    if (!name.isEmpty() && p.compare(name, Qt::CaseInsensitive) == 0) return p;
  return QPrinterInfo::defaultPrinterName();
}

namespace {

void PaintPages(const TPreparedReport& report, QPagedPaintDevice& device, const std::vector<int>& order,
                const std::function<bool(int)>& progress) {
  // Must come before order[0] is read below.
  if (order.empty()) return;
  device.setPageMargins(QMarginsF(0, 0, 0, 0));
  // The first page's size has to be set before the painter begins, since begin() starts that page;
  // later sizes are set just before newPage().
  device.setPageSize(PageSizeOf(report.Pages[size_t(order[0])]));
  QPainter painter;
  if (!painter.begin(&device)) throw EReportError(QStringLiteral(u"无法开始输出报表（打印机或文件不可用）。"));
  const double mm = device.logicalDpiX() / 25.4;
  for (size_t i = 0; i < order.size(); ++i) {
    const TPreparedPage& page = report.Pages[size_t(order[i])];
    if (i > 0) {
      device.setPageSize(PageSizeOf(page));
      device.newPage();
    }
    PaintPreparedPage(painter, page, QPointF(0, 0), mm);
    // Progress receives the number of sheets painted so far, from 1 and counting copies. Returning
    // false ends the painter and throws, even after the last sheet.
    if (progress && !progress(int(i) + 1)) {
      painter.end();
      throw EReportError(QStringLiteral(u"报表已取消"));
    }
  }
  painter.end();
}

}  // namespace

void WritePdf(const TPreparedReport& report, const QString& path) {
  {
    // Opening the file first gives an error with the system's reason. The block closes it again
    // before the writer opens the same path.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
      throw EReportError(QStringLiteral(u"无法写入文件“%1”：%2").arg(path, probe.errorString()));
  }
  QPdfWriter writer(path);
  writer.setResolution(720);
  writer.setTitle(report.Title);
  writer.setCreator(QStringLiteral(u"岚舟"));
  std::vector<int> order(size_t(report.PageCount()));
  for (int i = 0; i < report.PageCount(); ++i) order[size_t(i)] = i;
  PaintPages(report, writer, order, {});
}

void TReport::ExportPdf(const QString& path) {
  if (!FPrepared) Prepare();
  WritePdf(*FPrepared, path);
}

// Only collation is taken from the template here; PrintTo replaces a copy count of zero or less
// with the template's.
void TReport::Print(int copies) { Print(copies, FTemplate.Collate); }

namespace {
// Guards both strings below. It is not recursive, so the accessors must not be called while
// holding it.
std::mutex GNoPrinterMutex;
QString GNoPrinterFolder, GLastNoPrinterPdf;

// A file name of the title and the time: title characters that a file
// name cannot hold become '_'.
QString NoPrinterPdfName(const QString& title) {
  // A blank title gets a default name. "A/B: 1" becomes "A_B_ 1", followed by the time down to
  // milliseconds, which keeps repeated prints apart.
  QString base = title.trimmed().isEmpty() ? QStringLiteral(u"报表") : title.trimmed();
  for (QChar& c : base)
    if (c < u' ' || QStringLiteral("/\\:*?\"<>|").contains(c)) c = u'_';
  return base + QDateTime::currentDateTime().toString(QStringLiteral("_yyyyMMdd_hhmmss_zzz")) + QStringLiteral(".pdf");
}
}  // namespace

void SetNoPrinterPdfFolder(const QString& folder) {
  std::lock_guard lock(GNoPrinterMutex);
  GNoPrinterFolder = folder;
}
QString NoPrinterPdfFolder() {
  std::lock_guard lock(GNoPrinterMutex);
  return GNoPrinterFolder;
}
QString LastNoPrinterPdf() {
  std::lock_guard lock(GNoPrinterMutex);
  return GLastNoPrinterPdf;
}

// Without a printer the report goes to a PDF in the folder set by SetNoPrinterPdfFolder, as a
// single copy. With no folder, or one that cannot be created, it throws.
void TReport::Print(int copies, bool collate) {
  const QString name = ResolvePrinterName(PrinterName);
  if (name.isEmpty()) {
    const QString folder = NoPrinterPdfFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) throw EReportError(QStringLiteral(u"这台电脑没有安装打印机。"));
    const QString path = QDir(folder).filePath(NoPrinterPdfName(FTemplate.Title));
    ExportPdf(path);
    // Locked only after the export succeeded, so the path never names a failed one and the lock is
    // not held while painting.
    std::lock_guard lock(GNoPrinterMutex);
    GLastNoPrinterPdf = path;
    return;
  }
  QPrinter printer(QPrinterInfo::printerInfo(name), QPrinter::HighResolution);
  // Puts the origin at the paper's corner, from which PaintPages places the objects.
  printer.setFullPage(true);
  printer.setDocName(FTemplate.Title);
  PrintTo(printer, copies, collate);
}

void TReport::PrintTo(QPagedPaintDevice& device, int copies, bool collate) {
  if (!FPrepared) Prepare();
  // Copies are made by repeating pages in the order, not by asking the device for them.
  const std::vector<int> order = PrintOrder(FPrepared->PageCount(), copies > 0 ? copies : FTemplate.Copies, collate);
  PaintPages(*FPrepared, device, order, ShowProgress ? OnProgress : std::function<bool(int)>());
}
