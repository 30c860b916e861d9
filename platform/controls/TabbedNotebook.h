// TTabbedNotebook: pages with tabs along the top, one page shown at a time.
//
// Stands in for the class library's sample TTabbedNotebook on QTabWidget. OnChange runs before
// the page changes (AllowChange starts true; false keeps the page); OnEnter when the notebook or
// one of its controls gets the focus from outside it (not when it comes back from a modal window,
// such as a message box, which took it from inside).
#pragma once

#include <QTabWidget>
#include <functional>

namespace controls {

class TTabbedNotebook : public QTabWidget {
public:
    explicit TTabbedNotebook(QWidget* parent = nullptr);
    ~TTabbedNotebook() override;

    // Adds a page with its tab text; returns the page to put controls on.
    QWidget* AddPage(const QString& text);
    int PageIndex() const { return currentIndex(); }
    void SetPageIndex(int index);
    QString PageText(int index) const { return tabText(index); }
    void SetPageText(int index, const QString& text) { setTabText(index, text); }

    std::function<void(QObject* Sender, int NewTab, bool& AllowChange)> OnChange;
    std::function<void(QObject* Sender)> OnEnter;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    bool awayToModal_ = false;  // the focus was inside when a modal window took it
    QMetaObject::Connection focusConnection_;
};

}  // namespace controls
