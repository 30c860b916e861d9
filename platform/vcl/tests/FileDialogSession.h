// Driving a file dialog while its Execute runs: the steps run once it shows, and the parts of
// Qt's dialog a user works with.
#pragma once

#include "platform/vcl/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace dialogtest {

// Runs steps inside the dialog once it shows; the steps close it, and a dialog they leave
// open (a failed assertion) is cancelled.
inline void whileOpen(vcl::TOpenDialog& dialog, std::function<void(QFileDialog*)> steps)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, &dialog, steps] {
        QFileDialog* window = dialog.Handle();
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        steps(window);
        if (dialog.Handle() && window->isVisible())
            window->reject();
    });
    poll->start(10);
}

inline QLineEdit* nameBox(QFileDialog* window) { return window->findChild<QLineEdit*>("fileNameEdit"); }

inline QComboBox* typeList(QFileDialog* window) { return window->findChild<QComboBox*>("fileTypeCombo"); }

// Clicks the dialog's Open or Save button.
inline void clickAccept(QFileDialog* window)
{
    auto* buttons = window->findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    QPushButton* accept = buttons->button(window->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                          : QDialogButtonBox::Open);
    ASSERT_NE(accept, nullptr);
    QTest::mouseClick(accept, Qt::LeftButton);
}

}  // namespace dialogtest
