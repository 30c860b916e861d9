// The screen's cursor table.
#include "platform/vcl/Controls.h"

#include <map>

namespace vcl {

namespace {
// The table is built on the first call, so a registration made while other static objects are
// still being constructed finds it ready. Returning a reference lets registering and both lookups
// share it.
std::map<TCursor, QCursor>& registered()
{
    static std::map<TCursor, QCursor> table;
    return table;
}
}  // namespace

// Registering a number again replaces its cursor, for later lookups only.
void RegisterCursor(TCursor id, const QCursor& cursor) { registered()[id] = cursor; }

bool IsCursorRegistered(TCursor id) { return registered().count(id) != 0; }

QCursor CursorToQCursor(TCursor id)
{
    // The registered table is searched before the built-in numbers, so a program that registers
    // crDrag gets its own cursor instead of DragMoveCursor.
    auto it = registered().find(id);
    if (it != registered().end())
        return it->second;
    switch (id) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNS:
    // Two numbers share this return: crVSplit gives the split shape, crSizeNS the plain vertical
    // resize arrow.
    case crVSplit: return QCursor(id == crVSplit ? Qt::SplitVCursor : Qt::SizeVerCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeWE:
    case crHSplit: return QCursor(id == crHSplit ? Qt::SplitHCursor : Qt::SizeHorCursor);
    case crUpArrow: return QCursor(Qt::UpArrowCursor);
    case crHourGlass:
    case crSQLWait: return QCursor(Qt::WaitCursor);
    case crDrag:
    case crMultiDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
    case crNo: return QCursor(Qt::ForbiddenCursor);
    case crAppStart: return QCursor(Qt::BusyCursor);
    case crHelp: return QCursor(Qt::WhatsThisCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    default: return QCursor(Qt::ArrowCursor);
    }
}

}  // namespace vcl
