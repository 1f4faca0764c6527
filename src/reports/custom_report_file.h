// "CustomReport.xml": the user queries' definitions as an XML data packet.
// Reading takes a file that holds the change log too (rows' RowState,
// deleted rows) and keeps only the current rows.
#pragma once
#include <QString>

#include "platform/data_packet.h"

namespace custom_report_file {

// The six fields of a definition: F_ID, F_NAME, F_SELECTSQL,
// F_ISFILTERDATE, F_SUMFIELDNAMES, F_REMARK.
TDataPacket EmptyList();
// Raises EDataPacketError (or EXmlParseError) on a file that is missing or
// no data packet.
TDataPacket Read(const QString& aFile);
// False when the file cannot be written.
bool Write(const QString& aFile, const TDataPacket& aList);

}  // namespace custom_report_file
