// The database engine information dialog: the engine's version and build date.
//
// The engine reports its major version and a build date but no minor version; the minor
// version comes from a table of known build dates.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;
class QGroupBox;

namespace tavirexo {

// The minor version a known (major, build date) pair stands for, else -1.
std::int16_t BdeMinorVersion(int Major, int Month, int Day, int Year);
// "5.00", "3.10", "4.xx (cannot determine minor version)", or "Unknown" when the engine fails.
QString BdeVersionText();
// "9/6/1998" (day/month/year, no leading zeros), or "Unknown" when the engine fails.
QString BdeDateText();

class TFrm_Information : public QDialog {
public:
    explicit TFrm_Information(QWidget* parent = nullptr);

    QGroupBox* GroupBox1;
    QLabel* Label_Version;
    QLabel* Label_VersionText;
    QLabel* Label_Date;
    QLabel* Label_DateText;
    QPushButton* BitBtn_OK;

private:
    void FormCreate();
    void fitTexts();
};

}  // namespace tavirexo
