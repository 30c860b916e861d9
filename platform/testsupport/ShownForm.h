// A form for widget tests: the widgets stacked top to bottom, shown offscreen, its window active.
#pragma once

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <initializer_list>

namespace testsupport {

inline void ShowStacked(QWidget& form, std::initializer_list<QWidget*> widgets, QSize size)
{
    auto* layout = new QVBoxLayout(&form);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    form.resize(size);
    form.show();
    QApplication::setActiveWindow(&form);
}

}  // namespace testsupport
