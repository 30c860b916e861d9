// What the demo's small dialogs share: the class library's dialog border and push buttons.
#pragma once

#include <QDialog>
#include <QLayout>
#include <QPushButton>

namespace qeldemo {

// A push button that Enter does not press unless it is the dialog's default.
inline QPushButton* DialogButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// A dialog border: a title with a close button, no minimise or maximise, a fixed size.
inline void DialogBorder(QDialog& dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace qeldemo
