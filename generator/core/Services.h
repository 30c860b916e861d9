// What the generator asks of its surroundings: clock, formats, progress, cursor, message boxes,
// viewer. The program wires these to its windows, the driver and the tests to plain functions;
// an unset function does nothing.
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/UITypes.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tavirexo {

using namespace rtl::uitypes;

// A set of buttons from a list (the class library's set constructor [mbOK, mbHelp]).
constexpr TMsgDlgButtons Buttons(std::initializer_list<TMsgDlgBtn> list) { return TMsgDlgButtons(list); }

struct TGeneratorServices {
    // The clock and formats of the generated files' date lines (DateTimeToStr(Now)).
    std::function<rtl::TDateTime()> Now = rtl::Now;
    rtl::TFormatSettings FormatSettings = rtl::FormatSettings();
    // Progress meter of one table: Index from 0, Last = table count - 1.
    std::function<void(int Index, int Last, const std::string& TableName)> ShowProgress;
    std::function<void()> HideProgress;
    std::function<void(int Cursor)> SetScreenCursor;
    // The program's Portuguese message box; returns the modal result.
    std::function<int(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx)> PtMessageDlg;
    // The application's error box for a failure that ends the generation.
    std::function<void(const std::string& Message)> ShowError;
    // The file list re-reads its directory (a new Indexar.Pas may have appeared).
    std::function<void()> RefreshFileList;
    // Asked between tables: true stops the generation, leaving every file as it was, with no
    // message (the user asked for it).
    std::function<bool()> Cancelled;
    // The code viewer: cleared, filled with the lines of the unit just written, given its base
    // caption and shown. FileBytes are the file's bytes as written (Windows-1252, CR LF after
    // every line), which it may keep.
    std::function<void(const std::string& BaseCaption, std::string FileBytes)> ShowViewer;
};

// Hourglass for a scope; the default cursor again on every way out.
class TBusyCursor {
public:
    explicit TBusyCursor(const TGeneratorServices& services) : services_(services)
    {
        if (services_.SetScreenCursor)
            services_.SetScreenCursor(crHourGlass);
    }
    ~TBusyCursor()
    {
        if (services_.SetScreenCursor)
            services_.SetScreenCursor(crDefault);
    }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    const TGeneratorServices& services_;
};

}  // namespace tavirexo
