// Quabdemo's main form (TForm1): three memos saved as three named streams into one file,
// compressed and enciphered as two check boxes say, and loaded back.
#pragma once

#include "streams/QuabStreamCol.h"

#include <QWidget>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quabdemo {

class TForm2;

// The demo key: the setting Key of section [Quabdemo] in quabdemo/quabdemo.ini of the user's
// configuration folder, "KLOT" when it is not set.
QString DemoKey();

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // startFolder: where a relative file name points (the folder the program was started in).
    explicit TForm1(const QString& startFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // The key prompt; the program creates it after this form and keeps both for the whole run.
    TForm2* Form2 = nullptr;

    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QPushButton* btnSave;
    QPushButton* btnLoad;
    QCheckBox* cbCompress;
    QCheckBox* cbEncrypt;
    QLabel* Label1;
    QLineEdit* edFilename;
    QLabel* Label5;
    quab::TQuabStreams QuabS;

    // The file edFilename names: relative names are taken in the start folder.
    QString FilePath() const;

    void btnSaveClick();
    void btnLoadClick();
    std::string QuabSAskForKey(quab::TQuabStreams* sender);
    void QuabSCorrupt(quab::TQuabStreams* sender);
    void cbCompressClick();
    void cbEncryptClick();

private:
    QString startFolder_;
};

}  // namespace quabdemo
