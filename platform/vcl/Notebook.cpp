// The page notebook.
#include "platform/vcl/Notebook.h"

namespace vcl {

TNotebook::TNotebook(QWidget* parent) : QStackedWidget(parent) {}

TNotebook::~TNotebook() = default;

QWidget* TNotebook::AddPage(const QString& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(name);
    addWidget(page);
    return page;
}

QStringList TNotebook::Pages() const
{
    QStringList names;
    for (int i = 0; i < count(); ++i)
        names.append(widget(i)->objectName());
    return names;
}

void TNotebook::SetPageIndex(int index)
{
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

}  // namespace vcl
