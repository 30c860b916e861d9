// Fixtures for the explorer tests: recorded boxes, a recording launcher, fake volumes and fake
// linked tree and picker, all inside the test's temporary folder.
#pragma once

#include "explorer/VornFileExplorer26Links.h"
#include "explorer/VornFileExplorer26ListView.h"
#include "explorer/VornFileExplorer26TreeBase.h"
#include "platform/shell/ShellLauncher.h"
#include "platform/shell/ShellVolumes.h"
#include "platform/testsupport/QtPrinters.h"
#include "platform/testsupport/FolderSnapshot.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QFile>
#include <QTest>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace explorertest {

using namespace vorn;

inline QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// The folder tree of a linked tree or picker (the picker's drop-down), or nullptr.
inline const TVornDirTreeBase* treeOf(TVornDirTreeLink* link)
{
    if (!link)
        return nullptr;
    if (auto* tree = dynamic_cast<TVornDirTreeBase*>(link))
        return tree;
    return link->LinkObject()->findChild<TVornDirTreeBase*>();
}

inline bool idle(const TVornDirTreeBase* tree) { return !tree || !tree->Loading(); }

// Waits until the tree's (or the picker's drop-down's) folder reads and path walk are done. The
// tree never waits itself: a node's children come in through the event loop, which a test may
// serve like this.
inline void settle(const TVornDirTreeBase& tree)
{
    if (!QTest::qWaitFor([&] { return idle(&tree); }, 30000))
        ADD_FAILURE() << "the tree's folder reads did not end";
}

// Waits until every file operation asked for has ended and its caller has gone on. The
// operations never wait themselves: they end through the event loop, which a test may serve.
inline void settleOperations()
{
    if (!QTest::qWaitFor([] { return !FileOperationsRunning(); }, 30000))
        ADD_FAILURE() << "a file operation did not end";
}

// Waits until the file operations have ended, the list's folder read is done and its rows are in,
// and the walks it started in its linked tree and picker have ended. The list never waits itself
// either.
inline void settle(const TVornFileListView26& list)
{
    settleOperations();
    if (!QTest::qWaitFor(
            [&] { return !list.Filling() && idle(treeOf(list.DirTree())) && idle(treeOf(list.DirTreeCombo())); },
            30000))
        ADD_FAILURE() << "the list's folder read did not end";
}

// The result a call gives its continuation, once the file operations it started have ended:
//   resultOf([&](auto then) { DoFileOperation(owner, FO_COPY, from, to, then); })
template <class Call>
bool resultOf(Call call)
{
    std::optional<bool> result;
    call(std::function<void(bool)>([&result](bool done) { result = done; }));
    settleOperations();
    if (!result)
        ADD_FAILURE() << "the call did not give its result";
    return result.value_or(false);
}

// The rows' captions in row order once the rows are in, and the row of a caption (-1 when none).
inline QStringList captions(const TVornFileListView26& list)
{
    settle(list);
    QStringList result;
    for (int i = 0; i < list.ItemCount(); ++i)
        result << list.Item(i).Caption;
    return result;
}

inline int rowOf(const TVornFileListView26& list, const QString& caption)
{
    for (int i = 0; i < list.ItemCount(); ++i)
        if (list.Item(i).Caption == caption)
            return i;
    return -1;
}

// Selects exactly the rows of these captions.
inline void selectRows(TVornFileListView26& list, const QStringList& names)
{
    list.ClearSelection();
    for (const QString& name : names) {
        int row = rowOf(list, name);
        if (row < 0)
            ADD_FAILURE() << "no row " << name.toStdString();
        list.SetItemSelected(row, true);
    }
}

using testsupport::bytesOf;
using testsupport::snapshot;

// Records every start instead of starting anything.
struct RecordingLauncher : shell::Launcher {
    QStringList calls;
    bool result = true;
    bool OpenDocument(const QString& path) override
    {
        calls << "open " + path;
        return result;
    }
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        calls << "start " + program + " [" + arguments.join("|") + "] in " + folder;
        return result;
    }
    bool FindIn(const QString& folder) override
    {
        calls << "find " + folder;
        return result;
    }
};

struct FakeVolumes : shell::VolumeSource {
    QList<shell::Volume> list;
    QList<shell::Volume> volumes() const override { return list; }
};

inline shell::Volume volume(const QString& root, const QString& label, int type, qint64 total, qint64 free,
                            bool ready = true)
{
    shell::Volume v;
    v.root = root;
    v.label = label;
    v.fileSystem = "ext4";
    v.device = "/dev/fake";
    v.driveType = type;
    v.bytesTotal = total;
    v.bytesFree = free;
    v.ready = ready;
    return v;
}

// A linked tree or picker that records what the list asks of it.
class FakeLink : public QObject, public TVornDirTreeComboLink {
public:
    explicit FakeLink(QString name) : name_(std::move(name)) {}
    QStringList calls;
    TVornFileListView26* list = nullptr;
    bool dropDownEnabled = true;
    bool dropDownVisible = false;

    QObject* LinkObject() override { return this; }
    void SetFileList(TVornFileListView26* l) override
    {
        list = l;
        calls << name_ + ".SetFileList(" + (l ? "list" : "none") + ")";
    }
    void OpenPath(const QString& path) override { calls << name_ + ".OpenPath(" + path + ")"; }
    void ReloadTree() override { calls << name_ + ".ReloadTree"; }
    QString RootNodeText() const override { return "Computer"; }
    bool DropDownEnabled() const override { return dropDownEnabled; }
    bool DropDownVisible() const override { return dropDownVisible; }
    void CloseDropDown() override
    {
        dropDownEnabled = false;
        dropDownVisible = false;
        calls << name_ + ".CloseDropDown";
    }
    void ToggleDropDown() override
    {
        dropDownVisible = !dropDownVisible;
        calls << name_ + ".ToggleDropDown";
    }
    void FocusDropDown() override { calls << name_ + ".FocusDropDown"; }

private:
    QString name_;
};

// Boxes answered from queues, launches recorded, volumes faked ("/" and the test folder as a
// second volume), for the lifetime of one test.
struct ExplorerEnvironment {
    vcl::RecordingAppServices boxes;
    vcl::ScopedAppServices boxesScope{boxes};
    std::shared_ptr<RecordingLauncher> launcher = std::make_shared<RecordingLauncher>();
    shell::ScopedLauncher launcherScope{launcher};
    std::shared_ptr<FakeVolumes> volumes = std::make_shared<FakeVolumes>();
    shell::ScopedVolumeSource volumesScope{volumes};
    // An operation a test left running ends within that test, under its boxes and volumes.
    struct EndOperations {
        EndOperations() = default;
        EndOperations(const EndOperations&) = delete;
        EndOperations& operator=(const EndOperations&) = delete;
        ~EndOperations() { settleOperations(); }
    } endOperations;

    // Texts of the boxes shown, in order.
    QStringList messages() const { return boxes.Messages(); }
    // Questions asked with Yes and No.
    QStringList questions() const
    {
        QStringList list;
        for (const auto& e : boxes.Of(vcl::RecordingAppServices::Event::MessageDlg)) {
            if (e.type == vcl::mtConfirmation)
                list << e.text;
        }
        return list;
    }
};

// A list over a fresh temporary folder `t` ("/"-terminated), with boxes, launches and volumes
// recorded. Members are public so that tables of cases can act on the fixture.
class ListFixture : public ::testing::Test {
public:
    ExplorerEnvironment env;
    testsupport::TempDir dir{"list"};
    QString t = q(dir.path()) + "/";
    TVornFileListView26 list;

    // Shows the list in a window, as a user meets it.
    void showList()
    {
        list.resize(600, 300);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
};

}  // namespace explorertest
