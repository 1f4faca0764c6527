// QR codes as pictures, drawn with libzint: the pay library's codes and the
// checkout's order codes.
#pragma once
#include <QImage>
#include <QString>

// The QR code of the text, modulePixels pixels a module, black on white,
// with a quiet zone of four modules; a null image when the text is empty or
// cannot be encoded.
QImage QRCodeImage(const QString& aText, int aModulePixels = 4);
