// TNotebook: named pages, one shown at a time, with no tabs of its own.
//
// Stands in for the class library's TNotebook on QStackedWidget. A program (or a form's
// designer) adds the pages and puts controls on them; PageIndex is the page shown, -1 when
// there is none.
#pragma once

#include <QStackedWidget>
#include <QStringList>

namespace vcl {

class TNotebook : public QStackedWidget {
public:
    explicit TNotebook(QWidget* parent = nullptr);
    ~TNotebook() override;

    // Adds a page at the end; returns the page to put controls on.
    QWidget* AddPage(const QString& name);
    int PageCount() const { return count(); }
    QStringList Pages() const;
    int PageIndex() const { return currentIndex(); }
    // Shows page index; an index outside the pages is ignored.
    void SetPageIndex(int index);
};

}  // namespace vcl
