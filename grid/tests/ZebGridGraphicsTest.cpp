// Cell graphics: attach and replace rules, kinds and their queries, check boxes, angles and
// the room a graphic takes.
#include "grid/testsupport/ZebGridTestSupport.h"

#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"

using namespace zebgrid;

namespace {

using namespace zebtest;

TEST_F(GridTest, AttachFreesTheOldGraphicAndKeepsTheCellNonEmpty)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    vcl::TBitmap bitmap(8, 8);
    vcl::TIcon icon;
    // Attaching to an empty cell writes a single space into it, so the cell does not count as
    // empty. The last two arguments come back as HAlign and VAlign.
    grid.AddCellBitmap(1, 1, &bitmap, true, 3, 2);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral(" "));
    // The pointer is good only until the next attach to this cell, which frees the graphic it
    // points to.
    const TCellGraphic* g = grid.GetCellGraphic(1, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Kind, cellgraphic::Bitmap);
    EXPECT_EQ(g->Bitmap, &bitmap);
    EXPECT_TRUE(g->Transparent);
    EXPECT_EQ(g->HAlign, 3);
    EXPECT_EQ(g->VAlign, 2);

    // With a text in place the attach has no need of the space, so "Text" must survive the icon.
    grid.SetCells(1, 1, QStringLiteral("Text"));
    grid.AddCellIcon(1, 1, &icon, 1, 0);  // attach over a graphic: the old one goes
    EXPECT_EQ(GraphicCounter::alive, 1);
    EXPECT_EQ(GraphicCounter::freed, 1);
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("Text"));
    EXPECT_EQ(grid.GetCellGraphicKind(1, 1), cellgraphic::Icon);

    // Attach over a foreign object stores the graphic; the grid never frees foreign objects.
    ForeignObject foreign;
    grid.SetObjects(2, 2, &foreign);
    // The attach takes over the slot, so the grid no longer refers to foreign when that local
    // object is destroyed ahead of the grid.
    grid.AddCellCheckBox(2, 2, true, false);
    EXPECT_EQ(grid.GetCellGraphicKind(2, 2), cellgraphic::CheckBox);
}

// Unlike the attach calls for bitmaps, icons and check boxes, the calls tested here give way to a
// foreign object and do nothing at all when their precondition fails.
TEST_F(GridTest, ReplaceStopsAtForeignObjectsAndNeedsItsPrecondition)
{
    TestGrid grid;
    vcl::TImageList images(16, 16);
    ForeignObject foreign;
    grid.SetObjects(1, 1, &foreign);

    grid.AddCellImageIndex(2, 2, 5, 0, 0);               // no image list: nothing
    grid.AddRotatedText(2, 3, 90, QStringLiteral("x"));  // graphics off: nothing
    // Nothing was even created, so a refused call has no graphic to clean up. The count is
    // absolute and relies on starting from zero in this test.
    EXPECT_EQ(GraphicCounter::made, 0);

    grid.SetGridImages(&images);
    grid.SetEnableGraphics(true);
    // Both preconditions hold now, so only the foreign object in the slot can stop this call.
    grid.AddCellImageIndex(1, 1, 5, 0, 0);
    EXPECT_EQ(grid.Objects(1, 1), &foreign);
    grid.AddCellImageIndex(2, 2, 5, 1, 2);
    EXPECT_EQ(grid.Cells(2, 2), QString());  // replace leaves the text alone
    EXPECT_EQ(grid.GetCellGraphic(2, 2)->Index, 5);
    // One graphic alive afterwards means the image index graphic was freed when the list took its
    // place.
    grid.AddCellImageList(2, 2, 0, 0, 0);  // replaces the image index
    EXPECT_EQ(GraphicCounter::alive, 1);
    EXPECT_EQ(grid.GetCellGraphicKind(2, 2), cellgraphic::ImageList);
    ASSERT_NE(grid.GetCellImageList(2, 2), nullptr);
    // A foreign object in the slot is not taken for an image list; the query answers null.
    EXPECT_EQ(grid.GetCellImageList(1, 1), nullptr);
    grid.SetObjects(1, 1, nullptr);  // empties the slot before the object goes
}

TEST_F(GridTest, ImageListCellsRepaintOnAdd)
{
    TestGrid grid;
    vcl::TImageList images(16, 12);
    grid.SetGridImages(&images);
    grid.SetEnableGraphics(true);
    grid.SetCells(2, 2, QStringLiteral("ab"));
    // The third argument picks the direction: 0 lays the images side by side, 1 in the call for
    // cell 3,3 stacks them. The 3 after it is a horizontal placement that claims width beside a
    // text.
    grid.AddCellImageList(2, 2, 0, 3, 0);
    TIntList* list = grid.GetCellImageList(2, 2);
    for (int i : {0, 1, 2})
        list->Add(i);
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral("ab"));
    int w = 0, h = 0;
    grid.GetCellGraphicSize(2, 2, w, h);
    EXPECT_EQ(w, 48);  // three images side by side
    EXPECT_EQ(h, 12);
    grid.AddCellImageList(3, 3, 1, 0, 0);
    // The same image twice counts as two images: 2 * 12 gives the height of 24, while the width
    // stays that of one image.
    grid.GetCellImageList(3, 3)->Add(0);
    grid.GetCellImageList(3, 3)->Add(0);
    grid.GetCellGraphicSize(3, 3, w, h);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 24);
    grid.SetGridImages(nullptr);
}

TEST_F(GridTest, RotatedTextAnglesComeIntoRange)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    struct Case {
        std::int16_t angle;
        // Negative angles gain full turns and angles above 360 lose them: -90 + 360 = 270, 725 -
        // 720 = 5. The range includes both ends, so 360 stays 360 while -360 becomes 0.
        int stored;
    } cases[] = {{-90, 270}, {450, 90}, {360, 360}, {-360, 0}, {0, 0}, {725, 5}, {-1, 359}};
    for (const Case& c : cases) {
        // The same cell is used for each angle, so each call also replaces the rotated text of the
        // one before.
        grid.AddRotatedText(1, 1, c.angle, QStringLiteral("Überschrift"));
        int angle = -1;
        EXPECT_TRUE(grid.GetRotatedAngle(1, 1, angle));
        EXPECT_EQ(angle, c.stored) << c.angle;
    }
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("Überschrift"));
    // On a cell without rotated text the query returns false and leaves the caller's variable as
    // it was.
    int angle = -1;
    EXPECT_FALSE(grid.GetRotatedAngle(2, 2, angle));
    EXPECT_EQ(angle, -1);
}

TEST_F(GridTest, CheckBoxesAndDataCheckBoxes)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    grid.SetVAlignment(vtaBottom);
    EXPECT_EQ(grid.VerticalTextFlag(), 8);
    grid.SetCells(1, 1, QStringLiteral("Y"));
    // The last argument makes this a data check box, whose state lives in the cell text. The text
    // "Y" therefore wins over the false passed in, and toggling rewrites the text between "Y" and
    // "N".
    grid.AddCellCheckBox(1, 1, false, true);
    EXPECT_EQ(grid.GetCellGraphic(1, 1)->HAlign, 3);
    EXPECT_EQ(grid.GetCellGraphic(1, 1)->VAlign, 1);
    bool state = false;
    EXPECT_TRUE(grid.GetCheckBoxState(1, 1, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid.ToggleCheckBox(1, 1, false));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("N"));
    EXPECT_TRUE(grid.ToggleCheckBox(1, 1, false));
    EXPECT_EQ(grid.Cells(1, 1), QStringLiteral("Y"));

    grid.AddCellCheckBox(2, 2, false, true);  // empty cell: " ", unchecked
    EXPECT_EQ(grid.Cells(2, 2), QStringLiteral(" "));
    EXPECT_TRUE(grid.GetCheckBoxState(2, 2, state));
    EXPECT_FALSE(state);

    // A plain check box keeps its state in the graphic, not in the text, so the toggles below are
    // checked through GetCheckBoxState.
    grid.AddCellCheckBox(3, 3, true, false);
    int asked = 0;
    grid.OnCanEditCell = [&](QObject*, int row, int col, bool& canedit) {
        ++asked;
        EXPECT_EQ(row, 3);
        EXPECT_EQ(col, 3);
        canedit = false;
    };
    // The last argument decides whether OnCanEditCell is asked. A refusal makes the toggle return
    // false and leaves the state checked; passing false skips the question, and asked stays at 1.
    EXPECT_FALSE(grid.ToggleCheckBox(3, 3, true));
    EXPECT_TRUE(grid.GetCheckBoxState(3, 3, state));
    EXPECT_TRUE(state);
    EXPECT_TRUE(grid.ToggleCheckBox(3, 3, false));  // not asked
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(grid.GetCheckBoxState(3, 3, state));
    EXPECT_FALSE(state);
    EXPECT_FALSE(grid.ToggleCheckBox(4, 4, false));  // no check box
}

TEST_F(GridTest, WithGraphicsOffEveryQueryAnswersNo)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    grid.AddCellCheckBox(1, 1, true, false);
    grid.SetEnableGraphics(false);
    vcl::TBitmap bitmap(4, 4);
    // Attach calls do not look at the graphics switch, whereas the replace calls do nothing while
    // it is off.
    grid.AddCellBitmap(2, 2, &bitmap, false, 0, 0);  // stored all the same
    bool state = false;
    // Starting from -1 proves that the size query writes zeros itself when there is no visible
    // graphic.
    int w = -1, h = -1;
    EXPECT_EQ(grid.GetCellGraphic(1, 1), nullptr);
    EXPECT_EQ(grid.GetCellGraphicKind(1, 1), cellgraphic::None);
    EXPECT_FALSE(grid.IsCheckBoxCell(1, 1));
    EXPECT_FALSE(grid.IsToggleCell(1, 1));
    EXPECT_FALSE(grid.GetCheckBoxState(1, 1, state));
    EXPECT_FALSE(grid.ToggleCheckBox(1, 1, false));
    grid.GetCellGraphicSize(1, 1, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    grid.ClearCellRange(0, 0, 4, 4);  // with graphics off no object is touched
    EXPECT_EQ(GraphicCounter::alive, 2);
    // Switching graphics off only hides what is stored. Both objects outlived the clearing, so
    // both answer again.
    grid.SetEnableGraphics(true);
    EXPECT_EQ(grid.GetCellGraphicKind(2, 2), cellgraphic::Bitmap);
    EXPECT_TRUE(grid.IsCheckBoxCell(1, 1));
}

TEST_F(GridTest, GraphicSizeByKindAndPlacement)
{
    TestGrid grid;
    vcl::TImageList images(20, 10);
    grid.SetGridImages(&images);
    grid.SetEnableGraphics(true);
    vcl::TBitmap bitmap(30, 12);
    struct Case {
        int placement;  // horizontal placement
        bool text;
        int width, height;
    } cases[] = {{0, true, 0, 12}, {1, true, 0, 12}, {3, true, 30, 12}, {4, true, 30, 12}, {0, false, 30, 12}};
    for (const Case& c : cases) {
        grid.SetCells(1, 1, c.text ? QStringLiteral("x") : QString());
        grid.AddCellBitmap(1, 1, &bitmap, false, std::uint8_t(c.placement), 0);
        // The attach has just put a space into the empty cell, which would count as text, so the
        // cell is emptied again before measuring.
        if (!c.text)
            grid.SetCells(1, 1, QString());
        int w = -1, h = -1;
        grid.GetCellGraphicSize(1, 1, w, h);
        EXPECT_EQ(w, c.width) << c.placement << c.text;
        EXPECT_EQ(h, c.height);
    }
    grid.SetCells(2, 2, QStringLiteral("x"));
    grid.AddCellImageIndex(2, 2, 0, 4, 0);
    int w = -1, h = -1;
    grid.GetCellGraphicSize(2, 2, w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    grid.AddCellCheckBox(3, 3, false, false);
    grid.GetCellGraphicSize(3, 3, w, h);
    EXPECT_EQ(w, 15);
    EXPECT_EQ(h, 15);
    // Rotated text claims no room. w and h still hold 15 from the check box, so the zeros must
    // really have been written.
    grid.AddRotatedText(3, 4, 90, QStringLiteral("r"));
    grid.GetCellGraphicSize(3, 4, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    grid.SetGridImages(nullptr);
}

TEST_F(GridTest, AnImageListRemovedIsForgotten)
{
    TestGrid grid;
    // The list is on the heap so that it can go before the grid does. The grid must drop its
    // pointer by itself, as nobody calls SetGridImages(nullptr) here.
    auto* images = new vcl::TImageList(16, 16);
    grid.SetGridImages(images);
    delete images;
    EXPECT_EQ(grid.GridImages(), nullptr);
}

}  // namespace

namespace {

using namespace zebtest;

// Kinds no Add operation makes: an application builds them on CreateCellGraphic.
TEST_F(GridTest, RadioGroupsPicturesAndDataImagesMadeByHand)
{
    TestGrid grid;
    grid.SetEnableGraphics(true);
    const QStringList captions{QStringLiteral("ja"), QStringLiteral("nein")};
    // The graphic is already stored in the cell when it is returned, so filling in its fields is
    // enough; no further call attaches it.
    TCellGraphic* radio = grid.CreateCellGraphic(1, 1);
    radio->Kind = cellgraphic::RadioGroup;
    radio->Captions = &captions;
    radio->Index = -1;
    // A radio cell is a toggle cell but not a check box, so the check box functions turn it down
    // even though IsToggleCell says yes.
    EXPECT_TRUE(grid.IsRadioCell(1, 1));
    EXPECT_TRUE(grid.IsToggleCell(1, 1));
    EXPECT_FALSE(grid.IsCheckBoxCell(1, 1));
    bool state = true;
    EXPECT_FALSE(grid.GetCheckBoxState(1, 1, state));
    EXPECT_FALSE(grid.ToggleCheckBox(1, 1, false));

    vcl::TPicture picture;
    // The size of a picture cell is read from the picture, here its 21 by 13 bitmap.
    picture.Bitmap().SetSize(21, 13);
    TCellGraphic* pictureCell = grid.CreateCellGraphic(2, 2);
    pictureCell->Kind = cellgraphic::Picture;
    pictureCell->Picture = &picture;
    int w = 0, h = 0;
    grid.GetCellGraphicSize(2, 2, w, h);
    EXPECT_EQ(w, 21);
    EXPECT_EQ(h, 13);

    grid.SetCells(3, 3, QStringLiteral("2"));
    TCellGraphic* dataImage = grid.CreateCellGraphic(3, 3);
    dataImage->Kind = cellgraphic::DataImage;
    dataImage->Index = 1;
    EXPECT_EQ(grid.Cells(3, 3), QStringLiteral("2"));  // a text stays as it is
    EXPECT_EQ(grid.GetCellGraphicKind(3, 3), cellgraphic::DataImage);
    // This grid has no image list set, and the data image claims no room.
    grid.GetCellGraphicSize(3, 3, w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(GraphicCounter::alive, 3);
}

}  // namespace
