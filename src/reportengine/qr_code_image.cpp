/*
 * Encodes the text as UTF-8 with libzint and paints the resulting module matrix as squares on a
 * white image.
 */
#include "reportengine/qr_code_image.h"

#include <zint.h>

#include <QPainter>
#include <algorithm>
#include <memory>

QImage QRCodeImage(const QString& aText, int aModulePixels) {
  if (aText.isEmpty()) return QImage();
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  if (!z) return QImage();
  z->symbology = BARCODE_QRCODE;
  z->input_mode = UNICODE_MODE;
  const QByteArray data = aText.toUtf8();
  const int rc = ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
  // Codes below ZINT_ERROR are warnings, which still leave a usable symbol.
  if (rc >= ZINT_ERROR || z->rows <= 0 || z->width <= 0) return QImage();
  // The module matrix: row r, column c is dark when its bit is set.
  auto dark = [&](int r, int c) { return (z->encoded_data[r][c / 8] >> (c % 8)) & 1; };
  const int px = std::max(1, aModulePixels), quiet = 4;
  // The quiet zone counts on both sides: 21 modules at 4 pixels give (21 + 8) * 4 = 116 pixels.
  const int size = (std::max(z->rows, z->width) + 2 * quiet) * px;
  QImage image(size, size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int r = 0; r < z->rows; ++r)
    for (int c = 0; c < z->width; ++c)
      if (dark(r, c)) p.drawRect((c + quiet) * px, (r + quiet) * px, px, px);
  return image;
}
