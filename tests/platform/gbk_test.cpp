#include <gtest/gtest.h>

#include "platform/gbk.h"

TEST(Gbk, CaptionEncodesAndDecodes) {
  const QString caption = QStringLiteral("岚舟软件提示");
  const QByteArray bytes = Gbk::encode(caption);
  EXPECT_EQ(bytes.toHex(), QByteArray("e1b0d6dbc8edbcfecce1cabe"));
  EXPECT_EQ(Gbk::decode(bytes), caption);
}
