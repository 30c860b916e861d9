// TRichEdit, the class library's rich edit control, over a QTextEdit with our own RTF.
//
// Replaces TRichEdit with its Lines (LoadFromStream/SaveToStream read and write RTF, or plain
// text with PlainText set), SelStart/SelLength, SelAttributes, the EM_SETCHARFORMAT offset
// (SetSelOffset) and EM_FORMATRANGE (FormatRange draws into a twips rectangle on a canvas at
// the canvas's resolution). The RTF subset is in Rtf.h.
//
// Linux differences: a text saved as RTF names fonts the system has; a family the system
// lacks is drawn in a substitute but kept by name.
#pragma once

#include "platform/vcl/Graphics.h"

#include <QByteArray>
#include <QStringList>
#include <QTextEdit>

class QIODevice;

namespace vcl {

class TCanvas;
class TRichEdit;

// The attributes of the selection (or of the text typed next when nothing is selected).
class TTextAttributes {
public:
    explicit TTextAttributes(TRichEdit* edit) : edit_(edit) {}
    TColor Color() const;
    void SetColor(TColor color);
    QString Name() const;
    void SetName(const QString& name);
    int Size() const;  // points
    void SetSize(int points);
    TFontStyles Style() const;
    void SetStyle(TFontStyles style);
    // Copies name, size, colour and style from a font.
    void Assign(const TFont& font);

private:
    TRichEdit* edit_;
};

// The control's text as lines; loading and saving go through RTF unless PlainText is set.
class TRichEditStrings {
public:
    explicit TRichEditStrings(TRichEdit* edit) : edit_(edit) {}
    int Count() const;
    QString Strings(int index) const;
    QString Text() const;
    void SetText(const QString& text);
    void Clear();
    void Add(const QString& line);
    // Reads the whole rest of the stream (RTF or plain text).
    void LoadFromStream(QIODevice& stream);
    void SaveToStream(QIODevice& stream) const;

private:
    TRichEdit* edit_;
};

class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* parent = nullptr);
    ~TRichEdit() override;

    TRichEditStrings& Lines() { return lines_; }
    const TRichEditStrings& Lines() const { return lines_; }
    // The plain text, paragraphs separated by CR LF.
    QString Text() const;
    void SetText(const QString& text);
    void Clear();
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool value) { plainText_ = value; }

    // The control's default font (the class library's Font property).
    TFont& Font() { return font_; }

    QByteArray RtfText() const;
    void SetRtfText(const QByteArray& rtf);

    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int length);
    QString SelText() const;
    void SelectAll();
    TTextAttributes& SelAttributes() { return selAttributes_; }

    // The vertical offset of the selection in twips (EM_SETCHARFORMAT with CFM_OFFSET).
    // Returns true when the message would have succeeded (there is a document to format).
    bool SetSelOffset(int twips);

    // EM_FORMATRANGE: lays out characters from..to (to = -1: the end) in a rectangle given in
    // twips, at the canvas's resolution, and draws them unless measureOnly. Returns the index
    // of the first character that did not fit (the length when all fit).
    int FormatRange(TCanvas& canvas, const TRect& twipsRect, int from = 0, int to = -1, bool measureOnly = false);

private:
    friend class TTextAttributes;
    void applyToSelection(const std::function<void(QTextCharFormat&)>& change);
    TRichEditStrings lines_{this};
    TTextAttributes selAttributes_{this};
    TFont font_;
    bool plainText_ = false;
};

}  // namespace vcl
