// An exception that escapes the work of reading a folder (on a pool thread) is shown in the
// window, and the control stays whole and usable; it never ends the program.
#include "explorer/VornFileExplorer26Tree.h"
#include "explorer/testsupport/TreeTestSupport.h"
#include "platform/vcl/FileNames.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using namespace explorertest;
using namespace vorn;

namespace {

// System calls under which opening exactly `path` throws.
rtl::SysCalls throwingOpen(std::string path)
{
    rtl::SysCalls calls;
    calls.open = [path = std::move(path)](const char* p, int flags, mode_t mode) {
        if (path == p || path + "/" == p)
            throw std::runtime_error("the disk went away");
        return rtl::RealSysCalls().open(p, flags, mode);
    };
    return calls;
}

class WorkerFailure : public TreeFixture {
public:
    TVornDirTree10* tree = nullptr;  // opened at `t`, for each case

    // The node of a folder under `t`, opened by the failing read; its children then.
    int openFolder(const QString& name)
    {
        QTreeWidgetItem* node = childNamed(tree->FindNode(t), name);
        EXPECT_NE(node, nullptr);
        if (!node)
            return -1;
        EXPECT_FALSE(expand(*tree, node));
        EXPECT_FALSE(hasIndicator(node));
        return node->childCount();
    }
};

TEST_F(WorkerFailure, AnExceptionInTheReadIsShownAndTheControlGoesOn)
{
    dir.write("good/only.txt", "1");
    dir.write("bad/inside/.keep", "");
    // Wide enough that the tree checks its sub-folders on several threads; one of them fails.
    for (int i = 0; i < 600; ++i)
        ASSERT_TRUE(QDir().mkpath(t + QString("wide/w%1").arg(i, 3, 10, QChar('0'))));
    ASSERT_TRUE(QDir().mkpath(t + "wide/w599/deeper"));
    struct Case {
        const char* what;
        QString failing;
        std::function<int(WorkerFailure&)> readRows;  // the rows or nodes the failed read left
    } cases[] = {
        {"the list reads its folder", t + "bad",
         [](WorkerFailure& f) {
             f.list.SetDirectory(f.t + "bad");
             settle(f.list);
             EXPECT_EQ(f.list.Directory(), f.t + "bad/");
             return f.list.ItemCount();
         }},
        {"the tree opens a folder", t + "bad", [](WorkerFailure& f) { return f.openFolder("bad"); }},
        {"the tree looks into a sub-folder", t + "bad/inside", [](WorkerFailure& f) { return f.openFolder("bad"); }},
        {"a helper of the tree looks into a sub-folder", t + "wide/w599",
         [](WorkerFailure& f) { return f.openFolder("wide"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.boxes.events.clear();
        list.SetDirectory(t + "good");
        settle(list);
        TVornDirTree10 opened;
        opened.OpenPath(t);
        settle(opened);
        tree = &opened;
        int left = 0;
        {
            rtl::ScopedSysCalls inject(throwingOpen(vcl::EncodeName(c.failing).toStdString()));
            left = c.readRows(*this);
        }
        EXPECT_EQ(left, 0);
        EXPECT_EQ(env.messages(), QStringList({"the disk went away."}));
        EXPECT_TRUE(list.CheckConsistency());
        list.SetDirectory(t + "good");
        settle(list);
        EXPECT_EQ(captions(list), QStringList({"only.txt"}));
    }
}

}  // namespace
