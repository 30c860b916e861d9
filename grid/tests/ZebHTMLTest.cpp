// The Tessmark renderer on the recording canvas (every character 8 x 16): layout, drawing,
// measuring, anchors, plain text and malformed markup.
#include "grid/ZebHTML.h"
#include "grid/tests/MetricsCanvas.h"

#include "platform/testsupport/QtPrinters.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ImgList.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <ostream>

using namespace zebgrid;

namespace {

using vcl::TRecordingCanvas;
using vcl::TRect;

// Gathers what RenderHTMLCell hands back through its reference parameters. The sizes start at -1,
// which no real layout gives, so a call that failed to set them would show.
struct Result {
    bool hit = false;
    QString anchor;
    QString plain;
    int xSize = -1;
    int ySize = -1;
    QStringList problems;
};

// The renderer takes two separate flags for these; Draw is the case with both off.
enum class Mode { Draw, Measure, HitTest };

Result Render(TRecordingCanvas& canvas, const QString& text, TRect rect, Mode mode = Mode::Draw, int x = 0, int y = 0,
              vcl::TImageList* images = nullptr)
{
    Result r;
    // Stretching is off, the scale is 1.0 and anchors are blue for every call made through here. A
    // test that needs other values calls RenderHTMLCell itself.
    r.hit = RenderHTMLCell(canvas, text, rect, images, x, y, mode == Mode::HitTest, mode == Mode::Measure, false, 1.0,
                           vcl::clBlue, r.anchor, r.plain, r.xSize, r.ySize, &r.problems);
    return r;
}

// The drawn texts as "x,y text".
QStringList Placed(const TRecordingCanvas& canvas)
{
    QStringList out;
    for (const auto& op : canvas.Texts())
        out << QStringLiteral("%1,%2 %3").arg(op.rect.Left).arg(op.rect.Top).arg(op.text);
    return out;
}

// Room for 50 characters across and 25 lines down, so a text placed in it breaks only where its
// markup says so.
const TRect kWide{0, 0, 400, 400};

TEST(HtmlRender, CasesOfTheFormat)
{
    struct Case {
        const char* what;
        const char* text;
        // Some boxes do not start at 0, because positions are canvas coordinates. An indent of 20
        // in a box at 300 puts the text at 320; after "abcdef", which already reaches 348, the
        // same indent would lead backwards and is ignored.
        TRect rect;
        // Each word or run is its own entry, blanks included. In a box 56 wide "aa " ends at 24
        // and "bb " at 48; "cc" would end at 64, so it goes to the next line at 0,16.
        QStringList placed;
        // BR leaves a carriage return in the plain text, while HR and a closing P break the line
        // without leaving any character.
        const char* plain;
    };
    // Alignment is worked out per line: in a box 100 wide "ab" takes 16, so it starts at 84 when
    // set right and at 42 when centred. The alignment outlives its closing P, which is why "abcd"
    // after it starts at (100 - 32) / 2 = 34. In the mixed case the right-to-left run starts at 24
    // and covers seven characters and a blank, so "cd" follows at 24 + 64 = 88.
    const Case cases[] = {
        {"an indent moves the text from the cell's left",
         "ab<IND x=\"20\">cd</B>",
         {300, 10, 600, 100},
         {"300,10 ab", "320,10 cd"},
         "abcd"},
        {"an indent narrower than the text so far does nothing",
         "abcdef<IND x=\"20\">g</B>",
         {300, 10, 600, 100},
         {"300,10 abcdef", "348,10 g"},
         "abcdefg"},
        {"a bold word stays on its line",
         "a <B>bold</B> c",
         kWide,
         {"0,0 a ", "16,0 bold", "48,0  ", "56,0 c"},
         "a bold c"},
        {"BR gives two lines and a CR", "one<BR>two</B>", kWide, {"0,0 one", "0,16 two"}, "one\rtwo"},
        {"a word wider than the box stays after other words and overflows",
         "ab abcdefghij</B>",
         {0, 0, 40, 100},
         {"0,0 ab ", "24,0 abcdefghij"},
         "ab abcdefghij"},
        {"words wrap at the box's width",
         "aa bb cc</B>",
         {0, 0, 56, 100},
         {"0,0 aa ", "24,0 bb ", "0,16 cc"},
         "aa bb cc"},
        {"right alignment sticks across lines",
         "<P align=\"right\">ab<BR>cd</P>",
         {0, 0, 100, 100},
         {"84,0 ab", "84,16 cd"},
         "ab\rcd"},
        {"centred lines", "<P align=\"center\">ab</P>abcd</B>", {0, 0, 100, 100}, {"42,0 ab", "34,16 abcd"}, "ababcd"},
        {"the last of right, left and center wins",
         "<P align=\"right\" x=\"left\">ab</P>",
         {0, 0, 100, 100},
         {"0,0 ab"},
         "ab"},
        {"HR ends the line", "ab<HR>cd</B>", kWide, {"0,0 ab", "0,16 cd"}, "abcd"},
        {"a closing P ends the line without a CR", "ab</P>cd", kWide, {"0,0 ab", "0,16 cd"}, "abcd"},
        {"unknown tags are skipped", "a<BLINK>b<Q x=\"1\">c</Q>", kWide, {"0,0 a", "8,0 b", "16,0 c"}, "abc"},
        // The canvas orders the words of a run from the right and keeps their blanks.
        {"right-to-left words go to the canvas as one run in the room of their words",
         "ab אבג דהו cd</B>",
         kWide,
         {"0,0 ab ", "24,0 אבג דהו", "88,0 cd"},
         "ab אבג דהו cd"},
        {"numbers between right-to-left words belong to their run",
         "אב 12 גד</B>",
         kWide,
         {"0,0 אב 12 גד"},
         "אב 12 גד"},
        {"a tag ends a run", "אב <B>גד</B> הו", kWide, {"0,0 אב", "24,0 גד", "40,0  ", "48,0 הו"}, "אב גד הו"},
        {"a wrapped run goes on on the next line",
         "אבג דהו זחט</B>",
         {0, 0, 72, 100},
         {"0,0 אבג דהו", "0,16 זחט"},
         "אבג דהו זחט"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TRecordingCanvas canvas;
        // The table holds Hebrew words as UTF-8 bytes, so the text is decoded as such before it is
        // laid out.
        Result r = Render(canvas, QString::fromUtf8(c.text), c.rect);
        EXPECT_EQ(Placed(canvas), c.placed);
        EXPECT_EQ(r.plain, QString::fromUtf8(c.plain));
        // Unknown tags and ones without a partner are part of these cases and must not be reported
        // as problems.
        EXPECT_TRUE(r.problems.isEmpty()) << r.problems.join(QLatin1Char('|')).toStdString();
    }
}

TEST(HtmlRender, FontColourAndBackgroundAreReadByWholeAttributeName)
{
    TRecordingCanvas canvas;
    // Gives the cell a background of its own, so that putting it back after the font tag can be
    // told from leaving it unset.
    canvas.Brush().SetColor(vcl::clWhite);
    // bgcolor stands first on purpose: a plain search for "color" would find it inside "bgcolor"
    // and make the text red.
    Render(canvas, QStringLiteral("<FONT bgcolor=\"clred\" color=\"clblue\">blue</FONT> after"), kWide);
    const auto texts = canvas.Texts();
    // The blank after the closing tag is drawn as a text of its own, so "after" is number 2 and
    // not 1.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].ToString(), QStringLiteral("text 0,0 \"blue\" #0000FF opaque=#FF0000"));
    // Closing the font puts back the colour and the background the cell had.
    EXPECT_EQ(texts[2].text, QStringLiteral("after"));
    EXPECT_EQ(texts[2].color, canvas.Font().Color());
    EXPECT_EQ(texts[2].background, vcl::clWhite);

    canvas.Clear();
    Render(canvas, QStringLiteral("<FONT color=\"#00FF80\" face=\"Serif\" size=\"14\">x</FONT>y"), kWide);
    ASSERT_EQ(canvas.Texts().size(), 2u);
    EXPECT_EQ(canvas.Texts()[0].color, vcl::RGB(0x00, 0xFF, 0x80));
    EXPECT_FALSE(canvas.Texts()[0].opaque) << "no bgcolor: text on a clear background";
    EXPECT_EQ(canvas.Texts()[1].color, canvas.Font().Color());
}

TEST(HtmlRender, StylesOnAndOff)
{
    TRecordingCanvas canvas;
    // Each tag adds a style to those already open. The closing tags then take them off again, with
    // </BODY> in the place of </B>, so "n " must come out with no style left.
    Render(canvas, QStringLiteral("<B>b<I>bi<U>biu<S>bius</S></U></I></BODY>n <U>u</U><S>s</S>"), kWide);
    QStringList styles;
    // Takes what follows "style=" in the operation's description; a text without a style has no
    // such part and gives nothing after the equals sign.
    for (const auto& op : canvas.Texts())
        styles << op.text + QLatin1Char('=') + op.ToString().section(QStringLiteral("style="), 1);
    EXPECT_EQ(styles, (QStringList{"b=b", "bi=bi", "biu=biu", "bius=bius", "n =", "u=u", "s=s"}))
        << "</BODY> turns bold off: closing tags are told apart by their first letter";
}

TEST(HtmlRender, SubAndSuperscriptRaiseAndLowerTheirWords)
{
    TRecordingCanvas canvas;
    Result r = Render(canvas, QStringLiteral("H<SUB>2</SUB>O x<SUP>2</SUP>"), kWide);
    // Each offset is a quarter of the word's height; the line grows by both.
    EXPECT_EQ(r.ySize, 16 + 4 + 4);
    // The superscript adds 4 above and the subscript 4 below, so normal words start at 4, the
    // raised 2 at 0 and the lowered 2 at 8. Across, each character still takes 8, also in the
    // raised and lowered words.
    EXPECT_EQ(Placed(canvas), (QStringList{"0,4 H", "8,8 2", "16,4 O ", "32,4 x", "40,0 2"}));
}

TEST(HtmlRender, MeasuringAgreesWithDrawing)
{
    const char* texts[] = {
        "plain words in a line</B>",
        "words that wrap over several lines in a narrow box</B>",
        "<P align=\"right\">right <B>bold</B><BR>second</P>",
        "x<SUB>1</SUB> + y<SUP>2</SUP><BR>z",
        "trailing blanks   <BR>count   ",
        "<IND x=\"40\">indented<HR>rule",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The box starts away from 0,0, so a size that wrongly included the box's position would
        // show. It is 120 wide, which is 15 characters, and high enough that drawing leaves out no
        // line.
        const TRect box{10, 20, 130, 1000};
        TRecordingCanvas measure;
        Result m = Render(measure, QString::fromUtf8(text), box, Mode::Measure);
        EXPECT_TRUE(measure.Ops().empty()) << "measuring draws nothing";
        TRecordingCanvas draw;
        Result d = Render(draw, QString::fromUtf8(text), box);
        EXPECT_EQ(m.xSize, d.xSize);
        EXPECT_EQ(m.ySize, d.ySize);
        EXPECT_EQ(m.plain, d.plain);
        // What is drawn lies within the measured size (texts without their trailing blanks).
        int right = box.Left, bottom = box.Top;
        // Starts at the far side so that the first text drawn replaces it. The measured width runs
        // from the leftmost text and not from the box, which matters for the right-aligned sample.
        int left = box.Right;
        for (const auto& op : draw.Texts()) {
            left = std::min(left, op.rect.Left);
            // The right edge is counted from the trimmed text, because the recorded text may end
            // in a blank that the measured width leaves out.
            right = std::max(right, op.rect.Left + int(op.text.trimmed().size()) * TRecordingCanvas::kCharWidth);
            bottom = std::max(bottom, op.rect.Bottom);
        }
        // The empty sample draws nothing and has no edges to compare; for it the equal sizes above
        // are the whole check.
        if (!draw.Texts().empty()) {
            EXPECT_EQ(right - left, m.xSize);
            EXPECT_EQ(bottom - box.Top, m.ySize);
        }
    }
}

TEST(HtmlRender, EmptyTextAndTrailingBlanks)
{
    TRecordingCanvas canvas;
    Result r = Render(canvas, QString(), kWide, Mode::Measure);
    EXPECT_EQ(r.xSize, 0);
    EXPECT_EQ(r.ySize, 16) << "the height of \"gh\"";
    r = Render(canvas, QStringLiteral("ab   "), kWide, Mode::Measure);
    // The three blanks at the end do not count: two characters of 8.
    EXPECT_EQ(r.xSize, 16);
    r = Render(canvas, QStringLiteral("ab <B>cd</B> "), kWide, Mode::Measure);
    // The blank between the words counts and the one after the closing tag does not, so five
    // characters give 40.
    EXPECT_EQ(r.xSize, 40);
}

TEST(HtmlRender, LinesBelowTheBoxAreOnlyMeasured)
{
    const QString text = QStringLiteral("one<BR>two<BR>three<BR>four</B>");
    TRecordingCanvas canvas;
    // The box is 20 high. The first line ends at 16 and fits; the second would end at 32 and is
    // left out as a whole, not cut.
    Result r = Render(canvas, text, {0, 0, 200, 20});
    EXPECT_EQ(Placed(canvas), (QStringList{"0,0 one"})) << "the second line would end below the box";
    r = Render(canvas, text, {0, 0, 200, 20}, Mode::Measure);
    // Four lines of 16, taller than the box, which is how a caller can learn the height a cell
    // needs.
    EXPECT_EQ(r.ySize, 64) << "measuring lays out every line";
    EXPECT_EQ(r.plain, QStringLiteral("one\rtwo\rthree\rfour"));
}

TEST(HtmlRender, AnchorsAreFoundUnderThePoint)
{
    // "go " takes 24, so in the box at 100,50 the word "here" covers 124 to 156 on the first line.
    // "mail" covers 100 to 132 on the second, which starts at 66.
    const QString text =
        QStringLiteral("go <A href=\"http://example.org/\">here</A> now<BR><A href=\"mailto:a@b\">mail</A>");
    const TRect box{100, 50, 400, 200};
    // The points are canvas coordinates like the box, not offsets into the cell. A miss must also
    // leave the anchor text empty.
    struct Case {
        int x, y;
        bool hit;
        const char* anchor;
    } cases[] = {
        {100 + 24 + 4, 58, true, "http://example.org/"},  // inside "here"
        {100 + 4, 58, false, ""},                         // "go"
        {100 + 24 + 40, 58, false, ""},                   // " now"
        {100 + 4, 50 + 16 + 8, true, "mailto:a@b"},       // second line
        {100 + 40, 50 + 16 + 8, false, ""},               // right of "mail"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        TRecordingCanvas canvas;
        Result r = Render(canvas, text, box, Mode::HitTest, c.x, c.y);
        EXPECT_EQ(r.hit, c.hit);
        EXPECT_EQ(r.anchor, QString::fromUtf8(c.anchor));
        EXPECT_TRUE(canvas.Ops().empty()) << "hit-testing draws nothing";
    }
    // Drawn: anchors underlined in the URL colour, the colour back after them.
    TRecordingCanvas canvas;
    Render(canvas, text, box);
    // Number 1 is "here", after "go ". Blue is the URL colour that Render passes in, not a colour
    // named in the markup.
    EXPECT_EQ(canvas.Texts()[1].ToString(), QStringLiteral("text 124,50 \"here\" #0000FF style=u"));
    EXPECT_NE(canvas.Texts()[2].color, vcl::clBlue);
}

TEST(HtmlRender, ImagesFromTheListTakeTheirRoomAndBadIndexesAreReported)
{
    // Two pictures are added below, so 0 and 1 are the valid indexes.
    vcl::TImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.AddImage(red);
    images.AddImage(red);
    TRecordingCanvas canvas;
    Result r = Render(canvas, QStringLiteral("a<IMG src=\"idx:1\">b<IMG src=\"idx:7\">c<IMG src=\"idx:x\">d"), kWide,
                      Mode::Draw, 0, 0, &images);
    // The valid image takes 16 and moves "b" from 8 to 24. The two bad ones take no room, so "c"
    // and "d" follow at steps of 8.
    EXPECT_EQ(Placed(canvas), (QStringList{"0,0 a", "24,0 b", "32,0 c", "40,0 d"}));
    ASSERT_EQ(canvas.Ops().size(), 5u);
    EXPECT_EQ(canvas.Ops()[1].ToString(), QStringLiteral("image 8,0,24,16"));
    // Problems are listed in the order of the text, and the first one does not end the rendering.
    EXPECT_EQ(r.problems, (QStringList{"Image index 7 is out of range", "'x' is not a valid integer value"}));

    // An image that does not fit what is left of the line starts the next one.
    canvas.Clear();
    // "abcd" takes 32, and an image of 16 would end at 48 in a box 40 wide. It moves to the second
    // line and "e" follows it there, which makes two lines of 16.
    r = Render(canvas, QStringLiteral("abcd<IMG src=\"idx:0\">e</B>"), {0, 0, 40, 100}, Mode::Draw, 0, 0, &images);
    EXPECT_EQ(canvas.Log(), (QStringList{"text 0,0 \"abcd\" #000000", "image 0,16,16,32", "text 16,16 \"e\" #000000"}));
    EXPECT_EQ(r.ySize, 32);

    // Without a list, or from a missing picture file, an image takes no room.
    canvas.Clear();
    r = Render(canvas, QStringLiteral("a<IMG src=\"idx:0\">b<IMG src=\"res://x\">c"), kWide);
    EXPECT_EQ(Placed(canvas), (QStringList{"0,0 a", "8,0 b", "16,0 c"}));
}

TEST(HtmlRender, PictureFilesAndAlignedImages)
{
    QTemporaryDir dir;
    // The blank and the umlaut in the name check that the path comes through the markup unchanged.
    const QString file = dir.filePath(QStringLiteral("bild ä.png"));
    QImage picture(20, 32, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(file));
    TRecordingCanvas canvas;
    Result r = Render(
        canvas, QStringLiteral("ab<IMG src=\"file://%1\" align=\"top\">cd<IMG src=\"file://%1x\">").arg(file), kWide);
    // The line is as high as the picture; align top raises the text to the picture's top.
    EXPECT_EQ(r.ySize, 32);
    EXPECT_EQ(canvas.Log(), (QStringList{"text 0,0 \"ab\" #000000", "image 16,0,36,32", "text 36,0 \"cd\" #000000"}));
    EXPECT_EQ(r.problems, (QStringList{QStringLiteral("Picture \"%1x\" cannot be loaded").arg(file)}));

    canvas.Clear();
    r = Render(canvas, QStringLiteral("ab<IMG src=\"file://%1\" align=\"middle\">cd").arg(file), kWide);
    // The line is 32 high and the text 16, so the middle puts it at (32 - 16) / 2 = 8. Without an
    // align it starts at 32 - 16 = 16.
    EXPECT_EQ(Placed(canvas), (QStringList{"0,8 ab", "36,8 cd"}));
    canvas.Clear();
    r = Render(canvas, QStringLiteral("ab<IMG src=\"file://%1\">cd").arg(file), kWide);
    EXPECT_EQ(Placed(canvas), (QStringList{"0,16 ab", "36,16 cd"})) << "text sits on the line's bottom";
}

TEST(HtmlRender, StretchedImagesAreScaled)
{
    vcl::TImageList images(16, 16);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    images.AddImage(blue);
    TRecordingCanvas canvas;
    QString anchor, plain;
    int x = 0, y = 0;
    // Called directly because Render fixes stretching to off and the scale to 1.0.
    RenderHTMLCell(canvas, QStringLiteral("a<IMG src=\"idx:0\">b<IMG src=\"ssys:readme.txt\">c"), kWide, &images, 0, 0,
                   false, false, true, 2.5, vcl::clBlue, anchor, plain, x, y);
    EXPECT_EQ(canvas.Log().filter(QStringLiteral("image")).first(), QStringLiteral("image 8,0,48,40"));
    // Both images become 16 * 2.5 = 40 wide, while the text keeps its size. The first covers 8 to
    // 48, "b" ends at 56, the icon covers 56 to 96 and "c" ends at 104, the width checked below.
    // The line is 40 high, so the text starts at 40 - 16 = 24.
    EXPECT_EQ(Placed(canvas), (QStringList{"0,24 a", "48,24 b", "96,24 c"}))
        << "a small shell icon is 16 x 16 before scaling";
    EXPECT_EQ(x, 104);
    EXPECT_EQ(y, 40);
}

TEST(HtmlRender, ColourValues)
{
    EXPECT_EQ(ParseColorName(QStringLiteral("clred")), vcl::clRed);
    EXPECT_EQ(ParseColorName(QStringLiteral("clbtnface")), vcl::clBtnFace);
    EXPECT_EQ(ParseColorName(QStringLiteral("clinfobk")), vcl::clInfoBk);
    // An unknown name gives black without any sign of failure, unlike a hex value that is too
    // short.
    EXPECT_EQ(ParseColorName(QStringLiteral("clnothing")), vcl::clBlack);
    EXPECT_EQ(ParseHexColor(QStringLiteral("#102030")), vcl::RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(ParseHexColor(QStringLiteral("#a0b0c0")), vcl::RGB(0xA0, 0xB0, 0xC0));
    // G counts as one more than F, that is 16, so the pair gives 16 * 16 + 16 = 272, which no
    // longer fits a byte. A caller has to allow for that.
    EXPECT_EQ(HexPairToByte(QLatin1Char('G'), QLatin1Char('G')), 272) << "the digit rule does not validate";
    // Starts at true, so the check below shows that the function writes false and does not just
    // leave it alone.
    bool ok = true;
    EXPECT_EQ(ParseHexColor(QStringLiteral("#1"), &ok), vcl::clBlack);
    EXPECT_FALSE(ok);
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(PosNoCase(QStringLiteral("IDX:"), QStringLiteral("x idx:3")), 3);
    EXPECT_EQ(PosNoCase(QStringLiteral("q"), QStringLiteral("abc")), 0);
    EXPECT_EQ(GetFileVersion(QStringLiteral("comctl32.dll")), -1);
    EXPECT_GE(CommonControlsVersion(), 0x40046);
}

TEST(HtmlRender, MalformedMarkupIsDrawnAsFarAsItGoes)
{
    // Opens 20 000 tags before the single letter and then closes them. A renderer that called
    // itself for each open tag would need as many nested calls here.
    const QString deep = QStringLiteral("<B><FONT color=\"clred\" size=\"9\">").repeated(10000) + QStringLiteral("x") +
                         QStringLiteral("</FONT></B>").repeated(10000);
    struct Case {
        const char* what;
        QString text;
        const char* plain;
        // A null here means that the markup must give no report at all, although it is malformed.
        const char* problem;
    };
    // A tag runs from < to the next >. So in "a < b</B>" the whole of "< b</B>" is one unknown tag
    // and only "a " is left, while a > outside a tag is ordinary text. Where no > follows,
    // everything from the < on is dropped. An attribute value is read only between quotes, which
    // is why size=12 is reported as an empty number.
    const Case cases[] = {
        {"an unterminated tag drops the rest", QStringLiteral("ab <B cd ef"), "ab ", nullptr},
        {"an unterminated closing tag", QStringLiteral("ab</"), "ab", nullptr},
        {"an unterminated quote ends with the tag", QStringLiteral("<A href=\"x>ab</A>"), "ab", nullptr},
        {"an unterminated quote and tag", QStringLiteral("<FONT color=\"clred"), "", nullptr},
        {"a size that is no number", QStringLiteral("<FONT size=\"big\">ab</FONT>"), "ab",
         "'big' is not a valid integer value"},
        {"an unquoted size reads as empty", QStringLiteral("<FONT size=12>ab</FONT>"), "ab",
         "'' is not a valid integer value"},
        {"a colour too short", QStringLiteral("<FONT color=\"#1\">ab</FONT>"), "ab", "'#1' is not a valid colour"},
        {"a colour of no name", QStringLiteral("<FONT color=\"bluish\">ab</FONT>"), "ab", nullptr},
        {"a lone <", QStringLiteral("a < b</B>"), "a ", nullptr},
        {"a lone < at the end", QStringLiteral("ab<"), "ab", nullptr},
        {"a lone >", QStringLiteral("a > b</B>"), "a > b", nullptr},
        {"an empty tag", QStringLiteral("a<>b</>c"), "abc", nullptr},
        {"an indent that is no number", QStringLiteral("<IND x=\"-\">ab</B>"), "ab", nullptr},
        {"an image without a source", QStringLiteral("a<IMG>b<IMG src=\"\">c</B>"), "abc", nullptr},
        {"a shell icon of a path that does not exist", QStringLiteral("a<IMG src=\"lsys:/nowhere/x.pdf\">b</B>"), "ab",
         nullptr},
        {"nested tags 10 000 deep", deep, "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Mode mode : {Mode::Draw, Mode::Measure, Mode::HitTest}) {
            TRecordingCanvas canvas;
            // Several of these texts open a font or bold and never close it, so the renderer has
            // to put the canvas font back at its end and cannot leave that to the closing tags.
            const vcl::TFont font = canvas.Font();
            Result r;
            ASSERT_NO_THROW(r = Render(canvas, c.text, {0, 0, 200, 100}, mode, 5, 5));
            EXPECT_EQ(r.plain, QString::fromUtf8(c.plain));
            // The whole list is compared in each of the three modes, so a problem must be reported
            // once per call, whether or not anything is drawn.
            EXPECT_EQ(r.problems, c.problem ? QStringList{QString::fromUtf8(c.problem)} : QStringList{});
            EXPECT_TRUE(canvas.Font() == font) << "the canvas font is put back";
            EXPECT_EQ(canvas.Brush().Style(), vcl::bsSolid);
        }
    }
}

TEST(HtmlRender, IndentsAndSizesBeyondWhatCanBeDrawnAreHeld)
{
    // On the recording canvas and on pixels (the Qt font conversion), in every pass.
    const char* texts[] = {
        "<IND x=\"2147483647\">ab</B>",         "a<IND x=\"2147483647\">b<IND x=\"2147483647\">c</B>",
        "<IND x=\"-2147483648\">ab</B>",        "<FONT size=\"2147483647\">ab</FONT>",
        "<FONT size=\"-2147483648\">ab</FONT>", "<FONT size=\"2147483647\"><IND x=\"2147483647\">ab ab ab</FONT>",
    };
    // A real image, so the huge sizes also go through Qt's fonts and not just through the fixed
    // character size of the recording canvas.
    QImage image(60, 40, QImage::Format_ARGB32);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (Mode mode : {Mode::Draw, Mode::Measure, Mode::HitTest}) {
            TRecordingCanvas canvas;
            const Result r = Render(canvas, QString::fromUtf8(text), {0, 0, 200, 100}, mode, 5, 5);
            EXPECT_GE(r.xSize, 0);
            // The largest width a call may report, however far the indents reach. Adding text to
            // an indent at the top of the int range would overflow if it were not held first.
            EXPECT_LE(r.xSize, 32767);
            vcl::TQtCanvas pixels(&image);
            QString anchor, plain;
            int xSize = 0, ySize = 0;
            // The same text and mode once more, called directly because Render takes only a
            // recording canvas.
            RenderHTMLCell(pixels, QString::fromUtf8(text), {0, 0, 60, 40}, nullptr, 5, 5, mode == Mode::HitTest,
                           mode == Mode::Measure, false, 1.0, vcl::clBlue, anchor, plain, xSize, ySize);
            EXPECT_LE(xSize, 32767);
        }
    }
    vcl::TFont font;
    font.SetSize(2147483647);
    // A positive size gives a negative height and the other way round, and both are held at 4096.
    EXPECT_EQ(font.Height(), -4096);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    font.SetSize(-2147483647 - 1);
    EXPECT_EQ(font.Height(), 4096);
    font.SetHeight(-2147483647 - 1);
    // The lowest int has no positive counterpart, so the height must be held before its sign is
    // turned. At 600 dots per inch, 4096 becomes 4096 * 600 / 96 = 25600 pixels.
    EXPECT_EQ(font.ToQFont(600).pixelSize(), 4096 * 600 / 96);
}

TEST(HtmlRender, WorkGrowsLinearlyWithTheText)
{
    // A cell of words, tags and blanks, and one of a single word without blanks; each 1 MB at
    // the largest. The characters measured per character of text stay the same as it doubles.
    auto words = [](int n) {
        // The length only comes near n, which does no harm because the count below is divided by
        // the real length of the text.
        return QStringLiteral("word <B>bold</B> <FONT color=\"#FF0000\">red</FONT> ").repeated(n / 45) +
               QStringLiteral("</B>");
    };
    auto block = [](int n) { return QString(n, QLatin1Char('x')) + QStringLiteral("</B>"); };
    // The plus turns each lambda into a plain function pointer; without it the two would have
    // different types and could not share one list.
    for (auto make : {+words, +block}) {
        double perChar[2] = {0, 0};
        const int sizes[2] = {1 << 19, 1 << 20};
        for (int i = 0; i < 2; ++i) {
            const QString text = make(sizes[i]);
            CountingCanvas canvas;
            QString anchor, plain;
            int x = 0, y = 0;
            // The box is so high that no line falls below it, so the whole text is laid out for
            // drawing. At 300 wide the words wrap over and over, while the single word has no
            // blank to break at.
            RenderHTMLCell(canvas, text, {0, 0, 300, 1 << 30}, nullptr, 0, 0, false, false, false, 1.0, vcl::clBlue,
                           anchor, plain, x, y);
            perChar[i] = double(canvas.measured) / double(text.size());
        }
        // With quadratic work, twice the text would double this figure. One tenth is allowed for
        // the parts that do not scale exactly.
        EXPECT_LT(perChar[1], perChar[0] * 1.1) << perChar[0] << " then " << perChar[1];
        // Also limits the cost itself, since work that grows evenly could still measure each
        // character far too often.
        EXPECT_LT(perChar[1], 20.0);
    }
}

}  // namespace
