// One line from the companion service as the workstation reads it: GBK
// text, the envelope, and the payload readers its command leads to; then
// the envelope written again and read back.
#include <cstdint>
#include <cstdio>
#include <functional>

#include "fuzz/fuzz_require.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "serverlink/wexo_service.h"

namespace {

// A payload that does not decode raises; the line is then dropped.
void Try(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::exception&) {
  }
}

void Payloads(const QString& content) {
  Try([&] { TWexoService::DecTTSData(content); });
  Try([&] { TWexoService::DecXunLingRemindData(content); });
  Try([&] { TWexoService::DecSmartRemindData(content); });
  Try([&] { TWexoService::DecMainPromData(content); });
  Try([&] { TWexoService::DecTeaPrintXMLStr(content); });
  Try([&] { TWexoService::DecConsumeSpicePrintXMLStr(content); });
  Try([&] { TWexoService::DecCheckOut(content); });
  Try([&] { TWexoService::DecSatisfyCard(content); });
  Try([&] { TWexoService::DecWorkerCall(content); });
  Try([&] { TWexoService::DecOnlineRoomCallPrint(content); });
  Try([&] { TWexoService::DecOnlineConsumePrint(content); });
  Try([&] { TWexoService::DecWorkerReportPrint(content); });
  Try([&] { TWexoService::XMLToDataSet(content); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString line = TWexoService::StrTrimLineBreak(Gbk::decode(bytes));
  const QString marker = QStringLiteral("<WexoNew>");
  const QString xml = line.startsWith(marker) ? line.mid(marker.size()) : line;
  TWexoServiceData d;
  try {
    d = TWexoService::DecWexoServiceData(xml);
  } catch (const std::exception&) {
    return 0;
  }
  Payloads(d.Content);

  // Written again, the envelope reads back with the same fields.
  TWexoServiceData back;
  try {
    back = TWexoService::DecWexoServiceData(TWexoService::EncWexoServiceData(d));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "an envelope written by the writer does not read back");
  }
  Require(back.Command == d.Command && back.Source == d.Source && back.PlaySyc == d.PlaySyc &&
              back.PlayType == d.PlayType && back.IsNewInterface == d.IsNewInterface &&
              back.Computer == d.Computer && back.Printer == d.Printer && back.SoundDevice == d.SoundDevice,
          "an envelope reads back with other fields");
  return 0;
}
