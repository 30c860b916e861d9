// TNotebook: named pages, one shown at a time, with no tabs of its own.
//
// Stands in for the class library's TNotebook on QStackedWidget. A program (or a form's
// designer) adds the pages and puts controls on them; PageIndex is the page shown, -1 when
// there is none. The page calls are inline, so a control built on the notebook inside a
// package library serves programs that do not link this library themselves.
#pragma once

#include <QStackedWidget>
#include <QStringList>

namespace vcl {

class TNotebook : public QStackedWidget {
public:
    explicit TNotebook(QWidget* parent = nullptr);
    ~TNotebook() override;

    // Adds a page at the end; returns the page to put controls on.
    QWidget* AddPage(const QString& name)
    {
        auto* page = new QWidget(this);
        page->setObjectName(name);
        addWidget(page);
        return page;
    }
    int PageCount() const { return count(); }
    QStringList Pages() const
    {
        QStringList names;
        for (int i = 0; i < count(); ++i)
            names.append(widget(i)->objectName());
        return names;
    }
    int PageIndex() const { return currentIndex(); }
    // Shows page index; an index outside the pages is ignored.
    void SetPageIndex(int index)
    {
        if (index >= 0 && index < count())
            setCurrentIndex(index);
    }
};

}  // namespace vcl
