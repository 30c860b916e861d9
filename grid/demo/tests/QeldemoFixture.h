// What the demo's tests share: a data folder holding the sample files, recorded message boxes,
// and answers for the modal dialogs the demo opens.
#pragma once

#include "grid/ZebGrid.h"
#include "grid/demo/Qelunit.h"
#include "platform/testsupport/TempDir.h"
#include "platform/vcl/AppServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace qeldemotest {

using zebgrid::TZebStringGrid;

inline QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Runs `answer` on the next modal dialog that opens (checked every 10 ms, for five seconds).
inline void WhenModal(std::function<void(QDialog*)> answer)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && ++*tries < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (dialog)
            answer(dialog);
    });
    timer->start();
}

// Clicks a check box or radio button on its mark, where a user clicks (a box's middle may lie
// beyond its caption, where a click does nothing).
inline void ClickMark(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

class DemoFixture : public ::testing::Test {
public:
    vcl::RecordingAppServices boxes;
    vcl::ScopedAppServices boxesScope{boxes};
    testsupport::TempDir dir{"qel demo"};
    QString folder = q(dir.path());

    // The data folder holds the sample files the build puts beside the program.
    void SetUp() override
    {
        for (const char* name : {"test.txt", "test.csv"})
            std::filesystem::copy_file(std::filesystem::path(QELDEMO_SAMPLES) / name, dir.path() / name);
    }

    std::unique_ptr<qeldemo::TDemo> start()
    {
        auto demo = std::make_unique<qeldemo::TDemo>(folder);
        demo->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(demo.get()));
        demo->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(demo.get()));
        return demo;
    }

    QString file(const QString& name) const { return folder + QStringLiteral("/") + name; }
    QByteArray bytesOf(const QString& name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace qeldemotest
