// The engine information dialog and its texts.
#include "generator/app/U_InfBde.h"

#include "platform/dbengine/Engine.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace tavirexo {

namespace {

// Stays all zeros when reading fails, since ReadEngine fills it only after its last check has
// passed.
struct EngineFacts {
    int Major = 0;
    int Month = 0, Day = 0, Year = 0;
};

// DbiInit, ReadSysVersion and DecodeEngineDate, each checked; DbiExit in every case.
// Returns false when any of them failed.
bool ReadEngine(EngineFacts& facts)
{
    bool ok = false;
    try {
        dbengine::Check(dbengine::DbiInit());
        dbengine::EngineVersionInfo info{};
        dbengine::Check(dbengine::ReadSysVersion(info));
        std::uint16_t month = 0, day = 0;
        std::int16_t year = 0;
        dbengine::Check(dbengine::DecodeEngineDate(info.BuildDate, month, day, year));
        // Version counts in hundredths, so 400 gives 4. The remainder is dropped here; the minor
        // version is looked up from the build date instead.
        facts.Major = info.Version / 100;
        facts.Month = month;
        facts.Day = day;
        facts.Year = year;
        ok = true;
    } catch (...) {
        // Nothing reaches the user: the labels read "Unknown".
    }
    // Reached on both paths because the catch swallows every exception, a failed DbiInit included.
    dbengine::DbiExit();
    return ok;
}

}  // namespace

// Finds the minor version by exact match of major version and build date: 4 with 28 October 1997
// gives 50, while the same date with major 3, or one day later, gives -1.
std::int16_t BdeMinorVersion(int Major, int Month, int Day, int Year)
{
    struct Known {
        int major, year, month, day, minor;
    };
    // Rows run major, year, month, day, minor, unlike the parameters, which take the year last.
    static constexpr Known kNown[] = {
        {3, 1995, 12, 1, 0},   {3, 1996, 2, 4, 10},   {3, 1996, 6, 1, 11}, {3, 1996, 8, 22, 12},
        {3, 1996, 9, 19, 50},  {3, 1996, 12, 2, 51},  {4, 1997, 3, 11, 0}, {4, 1997, 7, 16, 1},
        {4, 1997, 10, 28, 50}, {4, 1997, 11, 14, 51}, {5, 1998, 6, 9, 0},
    };
    for (const Known& k : kNown)
        if (k.major == Major && k.year == Year && k.month == Month && k.day == Day)
            return static_cast<std::int16_t>(k.minor);
    // Zero is a real minor version in the table, so "not found" needs a negative value.
    return -1;
}

// Opens and closes the engine for itself, as BdeDateText does, so neither depends on the other
// having been called.
QString BdeVersionText()
{
    EngineFacts f;
    if (!ReadEngine(f))
        return QStringLiteral("Unknown");
    const int minor = BdeMinorVersion(f.Major, f.Month, f.Day, f.Year);
    if (minor == -1)
        return QStringLiteral("%1.xx (cannot determine minor version)").arg(f.Major);
    // Pads a single digit to two places: minor 1 of major 4 reads "4.01", while minor 10 of major
    // 3 reads "3.10" below.
    if (minor < 10)
        return QStringLiteral("%1.0%2").arg(f.Major).arg(minor);
    return QStringLiteral("%1.%2").arg(f.Major).arg(minor);
}

QString BdeDateText()
{
    EngineFacts f;
    if (!ReadEngine(f))
        return QStringLiteral("Unknown");
    // Day first and without padding: 9 June 1998 reads "9/6/1998".
    return QStringLiteral("%1/%2/%3").arg(f.Day).arg(f.Month).arg(f.Year);
}

TFrm_Information::TFrm_Information(QWidget* parent) : QDialog(parent)
{
    setObjectName("Frm_Information");
    setWindowTitle("BDE Information");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(293, 84);
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(8, 4, 197, 73);
    Label_Version = new QLabel("Version", GroupBox1);
    Label_Version->setGeometry(8, 16, 58, 16);
    Label_VersionText = new QLabel(GroupBox1);
    Label_VersionText->setGeometry(68, 16, 125, 16);
    Label_Date = new QLabel("Date", GroupBox1);
    Label_Date->setGeometry(8, 40, 58, 16);
    Label_DateText = new QLabel(GroupBox1);
    Label_DateText->setGeometry(68, 40, 125, 16);
    for (QLabel* value : {Label_VersionText, Label_DateText})
        value->setStyleSheet("color: #800000; font-weight: bold;");  // maroon
    Label_Version->setObjectName("Label_Version");
    Label_VersionText->setObjectName("Label_VersionText");
    Label_Date->setObjectName("Label_Date");
    Label_DateText->setObjectName("Label_DateText");

    BitBtn_OK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    BitBtn_OK->setObjectName("BitBtn_OK");
    BitBtn_OK->setGeometry(212, 52, 75, 25);
    BitBtn_OK->setDefault(true);
    connect(BitBtn_OK, &QPushButton::clicked, this, &QDialog::accept);

    // Comes last because it fills the labels and may then move or widen every control but the
    // captions.
    FormCreate();
}

void TFrm_Information::FormCreate()
{
    Label_VersionText->setText(BdeVersionText());
    Label_DateText->setText(BdeDateText());
    fitTexts();
}

// Takes the larger shortfall of the two value labels and adds it everywhere. If a text needs 210
// pixels in its 125, need is 85: the box grows from 197 to 282, the button moves from 212 to 297
// and the dialog widens from 293 to 378.
void TFrm_Information::fitTexts()
{
    // The designed labels hold "5.00" but not "4.xx (cannot determine minor version)": widen
    // them, the group box and the dialog by what the longer text needs; the OK button keeps
    // its place beside the box.
    int need = 0;
    for (QLabel* value : {Label_VersionText, Label_DateText}) {
        // The dialog is not shown yet, so the bold style sheet must be applied before the size
        // hint is measured.
        value->ensurePolished();
        need = std::max(need, value->sizeHint().width() - value->width());
    }
    // Shorter texts never shrink the designed layout.
    if (need <= 0)
        return;
    for (QLabel* value : {Label_VersionText, Label_DateText})
        value->resize(value->width() + need, value->height());
    GroupBox1->resize(GroupBox1->width() + need, GroupBox1->height());
    BitBtn_OK->move(BitBtn_OK->x() + need, BitBtn_OK->y());
    // The size was fixed in the constructor, so a plain resize could not widen the dialog.
    setFixedSize(width() + need, height());
}

}  // namespace tavirexo
