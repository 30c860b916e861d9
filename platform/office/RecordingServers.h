// A recording stand-in for the office servers: logs every automation call, in order, and can make
// any one of them fail, so a caller's call order, range strings, alignment codes and clean-up on
// error are tested without files.
//
//   office::TRecordingServers servers;
//   servers.UsedRange = "$A$1:$C$4";
//   servers.Sheet = {{TCellValue::FromText("a"), ...}, ...};   // what the sheet holds from A1
//   servers.FailAt = 3;                                         // the third call fails
//   office::ScopedServers use(servers);
//   ... servers.Log == {"CreateOleObject(excel.application)", "WorkBooks.Open(/f.xlsx)", ...}
//
// A failing CreateOleObject answers no server; any other failing call raises EOleException
// ("<call> failed").
#pragma once

#include "platform/office/Automation.h"

#include <QStringList>

namespace office {

class TRecordingServers : public TServerFactory {
public:
    QStringList Log;
    int FailAt = 0;  // 1-based number of the call that fails; 0: none
    // The opened workbook's active sheet: its used range address and its cells from A1.
    QString UsedRange = QStringLiteral("$A$1");
    TValueArray Sheet;

    std::unique_ptr<TSpreadsheetServer> CreateSpreadsheetServer(const QString& className) override;
    std::unique_ptr<TWordServer> CreateWordServer(const QString& className) override;

    // Logs a call; raises EOleException when it is the one that fails.
    void Call(const QString& call);
    // A value array as the log shows it: cells joined by "|", rows by ";".
    static QString Show(const TValueArray& values);
};

}  // namespace office
