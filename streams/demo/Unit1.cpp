// Quabdemo's main form: the memos go into the collection as named streams and come back.
#include "streams/demo/Unit1.h"

#include "streams/demo/Unit2.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/SysCalls.h"
#include "platform/rtl/TextFile.h"
#include "platform/vcl/AppServices.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/StdCtrls.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>
#include <sys/stat.h>

namespace quabdemo {
namespace {

using rtl::TMemoryStream;

// Moves the text of three memos to and from one file through the collection QuabS. Save packs each
// memo's lines into a scratch stream, adds it under its name and writes the file. Load runs the
// other way, and QuabS calls back into the form when it needs a key or finds the file corrupt. The
// check boxes and QuabS hold the same two settings: a click passes the box's state to QuabS, a
// load sets the boxes from it. Form2 has to be set before an enciphered file is loaded, or the key
// tried is empty.
const char* const kStreamNames[] = {"MEMO1", "MEMO2", "MEMO3"};

// The class library's text form of a memo's lines: each line followed by CR LF, in 8-bit text.
void WriteLines(const QPlainTextEdit* memo, TMemoryStream& stream)
{
    const QString text = vcl::DocumentText(*memo->document());
    // Splitting an empty text still gives one empty piece, which would be stored as a lone CR LF;
    // returning here leaves the stream with no bytes.
    if (text.isEmpty())
        return;
    std::string lines;
    // "Test 1\n111" becomes "Test 1\r\n111\r\n"; the last line gets its CR LF too.
    for (const QString& line : text.split('\n')) {
        lines += line.toStdString();
        lines += "\r\n";
    }
    // The length must come from the encoded bytes, not from lines: ä takes two bytes in UTF-8 but
    // one in the 8-bit text.
    const std::string bytes = rtl::EncodeAnsiText(lines).bytes;
    stream.WriteBuffer(bytes.data(), bytes.size());
}

void ReadLines(QPlainTextEdit* memo, const TMemoryStream& stream)
{
    // The size is passed along because the stream's bytes carry no end mark and may themselves
    // include zeros.
    const std::string text = rtl::DecodeAnsiText(
        std::string_view(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size())));
    QStringList lines;
    for (const std::string& line : rtl::SplitLines(text, rtl::LineBreaks::Any))
        lines << QString::fromStdString(line);
    // Replaces the whole memo and clears its undo history, so a load cannot be undone with Ctrl+Z.
    memo->setPlainText(lines.join('\n'));
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    // No layout sizes the label, so it is fitted to its text here; the constructor later reads
    // Label1's geometry to place the edit beside it.
    label->adjustSize();
    return label;
}

QPlainTextEdit* NewMemo(QWidget* parent, const char* name, const QString& text, int left)
{
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(name);
    memo->setGeometry(left, 48, 129, 137);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(true);  // as the form's memos do: Tab moves on, it types nothing
    return memo;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& text, int top, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    box->move(256, top);
    box->adjustSize();
    return box;
}

}  // namespace

// Reads the ini file anew at each call. The form takes its key once, in the constructor, so a
// later change of the setting does not reach QuabS.
QString DemoKey()
{
    const rtl::TIniFile ini((rtl::IniFolder() / "quabdemo" / "quabdemo.ini").string());
    return QString::fromStdString(ini.ReadString("Quabdemo", "Key", "KLOT"));
}

TForm1::TForm1(const QString& startFolder, QWidget* parent) : QWidget(parent), startFolder_(startFolder)
{
    setObjectName("Form1");
    setWindowTitle("QuabStreams Demo");
    // A dialog border: the form keeps its designed size, and its title bar has no buttons to
    // minimize or maximize it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(490, 311);

    Label2 = NewLabel(this, "Label2", "Stream 1", 24, 32);
    Label3 = NewLabel(this, "Label3", "Stream 2", 176, 32);
    Label4 = NewLabel(this, "Label4", "Stream 3", 328, 32);
    Memo1 = NewMemo(this, "Memo1", "Test 1\n111 ABCDEFG 111", 24);
    Memo2 = NewMemo(this, "Memo2", "Test 2\n222 ABCDEFG 222", 176);
    Memo3 = NewMemo(this, "Memo3", "Test 3\n333 ABCDEFG 333", 328);

    btnSave = new QPushButton("Save", this);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(136, 208, 75, 25);
    btnLoad = new QPushButton("Load", this);
    btnLoad->setObjectName("btnLoad");
    btnLoad->setGeometry(272, 208, 75, 25);
    // Stays off until a save has gone through, even if the file already exists.
    btnLoad->setEnabled(false);

    cbCompress = NewCheckBox(this, "cbCompress", "LHA Compression", 240, true);
    cbEncrypt = NewCheckBox(this, "cbEncrypt", "Blowfish Encyption", 264, false);

    Label1 = NewLabel(this, "Label1", "FileName:", 24, 264);
    edFilename = new QLineEdit("Test.dat", this);
    edFilename->setObjectName("edFilename");
    // The designed places assume a small font: a wider one moves the edit right, never over
    // the label's colon.
    edFilename->setGeometry(std::max(80, Label1->geometry().right() + 4), 261, 121, 21);
    Label5 = NewLabel(this, "Label5",
                      "While testing the settings, view with a hex editor the above file to see how it is stored...",
                      24, 288);
    // The long hint wraps inside the form, which grows to show its last line.
    Label5->setWordWrap(true);
    // The form's width less 24 on the left and 8 on the right gives 458. The width must be set
    // before adjustSize, which works out the wrapped height from it.
    Label5->setFixedWidth(490 - 24 - 8);
    Label5->adjustSize();
    // A label 30 high at top 288 has its bottom at 317, so the form becomes 323 high; one 15 high
    // ends at 302 and the form keeps 311.
    setFixedSize(490, std::max(311, Label5->geometry().bottom() + 6));

    // These repeat the boxes' initial states by hand, since the click handlers have not run yet;
    // change them together.
    QuabS.SetCompressed(true);
    QuabS.SetEncrypted(false);
    QuabS.SetKey(DemoKey().toStdString());
    QuabS.OnAskForKey = [this](quab::TQuabStreams* sender) { return QuabSAskForKey(sender); };
    QuabS.OnCorrupt = [this](quab::TQuabStreams* sender) { QuabSCorrupt(sender); };

    // The boxes are connected by clicked, which setChecked does not emit, so btnLoadClick can set
    // them without running their handlers.
    connect(btnSave, &QPushButton::clicked, this, vcl::Guarded([this](bool) { btnSaveClick(); }));
    connect(btnLoad, &QPushButton::clicked, this, vcl::Guarded([this](bool) { btnLoadClick(); }));
    connect(cbCompress, &QCheckBox::clicked, this, vcl::Guarded([this](bool) { cbCompressClick(); }));
    connect(cbEncrypt, &QCheckBox::clicked, this, vcl::Guarded([this](bool) { cbEncryptClick(); }));
}

TForm1::~TForm1() = default;

// Read afresh at each save and load, so an edited name counts at once. An empty name gives the
// start folder itself, which btnLoadClick turns away as a directory.
QString TForm1::FilePath() const
{
    const QString name = edFilename->text();
    return QDir::isAbsolutePath(name) ? name : QDir(startFolder_).filePath(name);
}

void TForm1::btnSaveClick()
{
    TMemoryStream stream;
    QPlainTextEdit* const memos[] = {Memo1, Memo2, Memo3};
    for (int i = 0; i < 3; ++i) {
        WriteLines(memos[i], stream);
        QuabS.AddStream(kStreamNames[i], &stream);
        // One stream serves all three memos; without this, MEMO2 would begin with the text of
        // MEMO1.
        stream.Clear();
    }
    QuabS.SaveToFile(vcl::EncodeName(FilePath()).toStdString());
    QuabS.ClearStreams();
    // Not reached when SaveToFile throws, so a failed save leaves the button as it was.
    btnLoad->setEnabled(true);
}

void TForm1::btnLoadClick()
{
    const QByteArray file = vcl::EncodeName(FilePath());
    struct stat st {};
    // A missing file or a folder ends the load silently, before any key prompt. Other kinds, such
    // as a FIFO, pass on to LoadFromFile.
    if (rtl::Sys().stat(file.constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return;
    try {
        // May open the key prompt through QuabSAskForKey before it returns. The memos and boxes
        // are touched only afterwards, so a failure here leaves them alone.
        QuabS.LoadFromFile(file.toStdString());
    } catch (const quab::ECorruptFile&) {
        return;  // OnCorrupt has said so
    }
    TMemoryStream stream;
    QPlainTextEdit* const memos[] = {Memo1, Memo2, Memo3};
    // The index picks name and memo together, so each memo gets the stream of its own name
    // whatever the order.
    for (int i : {2, 0, 1}) {
        QuabS.GetStream(kStreamNames[i], stream);
        ReadLines(memos[i], stream);
        stream.Clear();
    }
    QuabS.ClearStreams();
    cbCompress->setChecked(QuabS.Compressed());
    cbEncrypt->setChecked(QuabS.Encrypted());
}

// Runs inside LoadFromFile, which waits while exec shows the modal prompt. The text is returned as
// UTF-8, the same form in which the constructor hands over DemoKey, so letters such as ü match.
std::string TForm1::QuabSAskForKey(quab::TQuabStreams*)
{
    // Whatever way the prompt is closed, its text is the key to try.
    if (Form2)
        Form2->exec();
    return Form2 ? Form2->Edit1->text().toStdString() : std::string();
}

void TForm1::QuabSCorrupt(quab::TQuabStreams*) { vcl::ShowMessage("Too bad! wrong password or file corrupt"); }

// Writes nothing to disk: the setting counts for the next save, and a load replaces it with the
// file's own.
void TForm1::cbCompressClick() { QuabS.SetCompressed(cbCompress->isChecked()); }

void TForm1::cbEncryptClick() { QuabS.SetEncrypted(cbEncrypt->isChecked()); }

}  // namespace quabdemo
