// The RTF reader and writer and the rich edit built on them.
#include "platform/vcl/Canvas.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/Rtf.h"

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Returns the format of the character at pos. A text cursor reports the format of the character
// before it, so it is placed at pos + 1. The cast is needed because the cursor's constructor wants
// a document it may change; here it only reads.
QTextCharFormat formatAt(const QTextDocument& doc, int pos)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos + 1);
    return c.charFormat();
}

// Reads into a fresh document and returns its text. Paragraph ends and line breaks both come out
// as a newline, so tests that need to tell them apart count blocks instead.
QString plain(const QByteArray& rtf)
{
    QTextDocument doc;
    RtfToDocument(rtf, doc);
    return doc.toPlainText();
}

TEST(RtfReader, PlainTextOfSnippets)
{
    struct Case {
        const char* rtf;
        const char* text;
    };
    const Case cases[] = {
        {"{\\rtf1 Hello}", "Hello"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\f0 A\\par B}", "A\nB"},
        {"{\\rtf1 a\\line b\\tab c}", "a\nb\tc"},  // the line break stays inside the paragraph
        {"{\\rtf1 caf\\'e9 \\u8364? ok}", "caf\u00e9 \u20ac ok"},
        {"{\\rtf1\\uc2 x\\u945\\'3f\\'3fy}", "x\u03b1y"},
        {"{\\rtf1 \\{braces\\} and \\\\}", "{braces} and \\"},
        {"{\\rtf1{\\*\\generator Riched20;}{\\*\\unknown skip me}kept}", "kept"},
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}body}", "body"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", "shown"},
        {"{\\rtf1 line one\r\nline two}", "line oneline two"},
        {"{\\rtf1 \\bullet  \\ldblquote q\\rdblquote}", "\u2022 \u201cq\u201d"},
        {"not rtf at all", "not rtf at all"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plain(c.rtf), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfReader, CharacterFormats)
{
    QTextDocument doc;
    // \fs counts half-points, so 20 gives 10 points and 32 gives 16. The colour table opens with
    // an empty entry, which makes red number 1 and blue number 2.
    RtfToDocument("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Courier New;}}"
                  "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                  "\\f0\\fs20 n{\\b b}{\\i i}{\\ul u\\ulnone x}{\\strike s}\\f1\\fs32\\cf1 r\\cf2 B"
                  "{\\up6 p}{\\dn4 d}\\plain z}",
                  doc);
    // The checks below address characters by position, from n at 0 to z at 10, so the test stops
    // here if the text differs.
    ASSERT_EQ(doc.toPlainText(), "nbiuxsrBpdz");
    EXPECT_EQ(formatAt(doc, 0).fontPointSize(), 10);
    EXPECT_EQ(formatAt(doc, 0).fontFamilies().toStringList().value(0), "Arial");
    EXPECT_EQ(formatAt(doc, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatAt(doc, 1).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, 2).fontItalic());
    EXPECT_FALSE(formatAt(doc, 3).fontItalic()) << "a group's end restores the state";
    EXPECT_TRUE(formatAt(doc, 3).fontUnderline());
    EXPECT_FALSE(formatAt(doc, 4).fontUnderline()) << "\\ulnone";
    EXPECT_TRUE(formatAt(doc, 5).fontStrikeOut());
    EXPECT_EQ(formatAt(doc, 6).fontFamilies().toStringList().value(0), "Courier New");
    EXPECT_EQ(formatAt(doc, 6).fontPointSize(), 16);
    EXPECT_EQ(QColorToColor(formatAt(doc, 6).foreground().color()), clRed);
    EXPECT_EQ(QColorToColor(formatAt(doc, 7).foreground().color()), clBlue);
    EXPECT_EQ(RtfOffset(formatAt(doc, 8)), 60) << "\\up6: six half-points, 60 twips";
    EXPECT_EQ(RtfOffset(formatAt(doc, 9)), -40);
    EXPECT_EQ(formatAt(doc, 10).fontPointSize(), 12) << "\\plain: back to the defaults";
    // The colour property must be missing altogether; an explicit black would be a different
    // result.
    EXPECT_FALSE(formatAt(doc, 10).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(RtfReader, ParagraphAlignment)
{
    QTextDocument one;
    RtfToDocument("{\\rtf1 a\\line b}", one);
    EXPECT_EQ(one.blockCount(), 1) << "\\line breaks the line, not the paragraph";
    QTextDocument doc;
    // \pard resets the alignment. Without that the third paragraph would stay right-aligned like
    // the second.
    RtfToDocument("{\\rtf1\\pard\\qc centred\\par\\pard\\qr right\\par\\pard left}", doc);
    ASSERT_EQ(doc.blockCount(), 3);
    // The mask leaves only the horizontal part, as an alignment value may carry vertical flags
    // too.
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST(RtfWriter, WritesOneLineThatReadsBackTheSame)
{
    const QByteArray sources[] = {
        "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}{\\colortbl ;\\red0\\green128\\blue0;}"
        "\\f0\\fs20 plain {\\b bold}{\\i\\ul both}\\f1\\fs28\\cf1  green{\\up8 sup}{\\dn8 sub}\\par second\\tab tab"
        "\\line break \\'e9\\u8364?\\{x\\}\\\\}",
        "{\\rtf1\\pard\\qc title\\par\\pard body}",
        "{\\rtf1 }",
    };
    // Each source is read, written and read again, and the two documents are compared. Comparing
    // with the source bytes would fail, since the writer is free to choose its own form.
    for (const QByteArray& src : sources) {
        QTextDocument first;
        RtfToDocument(src, first);
        QByteArray written = DocumentToRtf(first, "Arial", 10);
        EXPECT_FALSE(written.contains('\r') || written.contains('\n')) << written.constData();
        EXPECT_TRUE(IsRtf(written));
        QTextDocument second;
        RtfToDocument(written, second);
        // The position loop is only meaningful on equal texts, hence a check that ends the test.
        ASSERT_EQ(second.toPlainText(), first.toPlainText()) << written.constData();
        ASSERT_EQ(second.blockCount(), first.blockCount());
        // The count includes the closing paragraph mark, which is left out. An empty document has
        // a count of 1, so the loop doesn't run.
        for (int pos = 0; pos < first.characterCount() - 1; ++pos) {
            QTextCharFormat a = formatAt(first, pos), b = formatAt(second, pos);
            EXPECT_EQ(a.fontWeight(), b.fontWeight()) << pos;
            EXPECT_EQ(a.fontItalic(), b.fontItalic()) << pos;
            EXPECT_EQ(a.fontUnderline(), b.fontUnderline()) << pos;
            EXPECT_EQ(a.fontPointSize(), b.fontPointSize()) << pos;
            // A character without a family is written in the default font.
            QStringList fa = a.fontFamilies().toStringList();
            EXPECT_EQ(fa.isEmpty() ? QStringList{"Arial"} : fa, b.fontFamilies().toStringList()) << pos;
            EXPECT_EQ(a.foreground().color(), b.foreground().color()) << pos;
            EXPECT_EQ(RtfOffset(a), RtfOffset(b)) << pos;
        }
        for (int i = 0; i < first.blockCount(); ++i)
            EXPECT_EQ(first.findBlockByNumber(i).blockFormat().alignment(),
                      second.findBlockByNumber(i).blockFormat().alignment());
        // Writing what was read back must give the same bytes, so repeated loading and saving
        // can't change a text step by step.
        EXPECT_EQ(DocumentToRtf(second, "Arial", 10), written) << "writing is stable";
    }
}

TEST(RichEdit, LinesLoadAndSaveThroughStreams)
{
    TRichEdit edit;
    QBuffer in;
    in.setData("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}one {\\cf1 red}\\par two}");
    in.open(QIODevice::ReadOnly);
    edit.Lines().LoadFromStream(in);
    // Text joins paragraphs with a carriage return and a line feed, not with the document's own
    // separator.
    EXPECT_EQ(edit.Text(), "one red\r\ntwo");
    EXPECT_EQ(edit.Lines().Count(), 2);
    EXPECT_EQ(edit.Lines().Strings(1), "two");
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    edit.Lines().SaveToStream(out);
    TRichEdit copy;
    // Reopening for reading puts the buffer back at its start; otherwise the load would begin
    // behind the written bytes.
    out.close();
    out.open(QIODevice::ReadOnly);
    copy.Lines().LoadFromStream(out);
    EXPECT_EQ(copy.Text(), edit.Text());
    // Positions count from 0: "one " takes 0 to 3, so "red" starts at 4.
    copy.SetSelStart(4);
    copy.SetSelLength(3);
    EXPECT_EQ(copy.SelText(), "red");
    EXPECT_EQ(copy.SelAttributes().Color(), clRed);
    edit.Clear();
    // A text document keeps one empty block even after clearing, yet the lines must report none.
    EXPECT_EQ(edit.Lines().Count(), 0);
    // In plain text mode the loader doesn't interpret RTF, so the markup itself becomes the text.
    edit.SetPlainText(true);
    QBuffer raw;
    raw.setData("{\\rtf1 shown as it is}");
    raw.open(QIODevice::ReadOnly);
    edit.Lines().LoadFromStream(raw);
    EXPECT_EQ(edit.Text(), "{\\rtf1 shown as it is}");
    // The text document's plain text conversion turns no-break spaces into ordinary ones, so this
    // text would change if it were read that way.
    const QString noBreak = QString::fromUtf8("1\u00A0000\r\nnext");
    edit.SetText(noBreak);
    EXPECT_EQ(edit.Text(), noBreak) << "no-break spaces stay what they are";
}

TEST(RichEdit, SelectionAttributesAndOffsets)
{
    TRichEdit edit;
    edit.SetText("H2O and x2");
    edit.SetSelStart(1);
    edit.SetSelLength(1);
    // Lowers the 2 of H2O at position 1 by 40 twips; a negative offset goes below the line. The 2
    // at position 9 is raised in the same way.
    EXPECT_TRUE(edit.SetSelOffset(-40));
    edit.SetSelStart(9);
    edit.SetSelLength(1);
    edit.SetSelOffset(40);
    // The style is set on the same selection after the offset, so it has to be merged into the
    // format and not replace it.
    edit.SelAttributes().SetStyle({fsBold});
    QTextDocument& doc = *edit.document();
    EXPECT_EQ(RtfOffset(formatAt(doc, 1)), -40);
    EXPECT_EQ(RtfOffset(formatAt(doc, 2)), 0);
    EXPECT_EQ(RtfOffset(formatAt(doc, 9)), 40);
    EXPECT_EQ(formatAt(doc, 9).fontWeight(), QFont::Bold) << "the offset survived the style change";
    QByteArray rtf = edit.RtfText();
    EXPECT_TRUE(rtf.contains("\\dn4")) << "40 twips are four half-points: " << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\up4"));
    TRichEdit back;
    back.SetRtfText(rtf);
    EXPECT_EQ(RtfOffset(formatAt(*back.document(), 1)), -40);
}

TEST(RichEdit, FormatRangeDrawsIntoATwipsRectangleAtTheCanvasResolution)
{
    TRichEdit edit;
    edit.SetText("first\r\nsecond");
    TRecordingCanvas canvas;  // 96 dpi: 15 twips a pixel
    // Dividing by 15 turns the rectangle into 10, 20, 100, 200 pixels. The result is the position
    // after the last character that fitted: 5 + 1 + 6 = 12, with the paragraph break counted as
    // one.
    int next = edit.FormatRange(canvas, {150, 300, 1500, 3000});
    EXPECT_EQ(next, 12) << "everything fitted";
    ASSERT_EQ(canvas.Ops().size(), 1u);
    EXPECT_EQ(canvas.Log().value(0), "document 10,20,100,200 \"first\nsecond\"");
    // The recorded drawing has to go first, or the check that measuring draws nothing would find
    // it.
    canvas.Clear();
    // The height of 200 twips is 13 whole pixels, room for one line. The result 6 is where
    // "second" starts, the position from which a next page would continue.
    next = edit.FormatRange(canvas, {0, 0, 1500, 200}, 0, -1, true);
    EXPECT_TRUE(canvas.Ops().empty()) << "measuring draws nothing";
    EXPECT_EQ(next, 6) << "only the first paragraph fits in 13 pixels";
}

}  // namespace
