// TTabbedNotebook: QTabWidget with a veto before the change and an enter event.
#include "platform/controls/TabbedNotebook.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>

namespace controls {

TTabbedNotebook::TTabbedNotebook(QWidget* parent) : QTabWidget(parent)
{
    // Clicks on the tabs come here first, so OnChange can refuse them.
    tabBar()->installEventFilter(this);
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged, this,
                                        [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
}

TTabbedNotebook::~TTabbedNotebook() { QObject::disconnect(focusConnection_); }

QWidget* TTabbedNotebook::AddPage(const QString& text)
{
    auto* page = new QWidget;
    addTab(page, text);
    return page;
}

void TTabbedNotebook::SetPageIndex(int index)
{
    if (index == currentIndex() || index < 0 || index >= count())
        return;
    bool allow = true;
    if (OnChange)
        OnChange(this, index, allow);
    if (allow)
        setCurrentIndex(index);
}

bool TTabbedNotebook::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = tabBar()->tabAt(mouse->position().toPoint());
        if (index >= 0 && index != currentIndex()) {
            SetPageIndex(index);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void TTabbedNotebook::focusChanged(QWidget* old, QWidget* now)
{
    const bool inside = now && (now == this || isAncestorOf(now));
    const bool wasInside = old && (old == this || isAncestorOf(old));
    // Focus that a modal window (a message box) takes and gives back is no entering: the window's
    // own focused control never changed. Another window of its own is left and entered again.
    if (wasInside && (!now || now->window() != window())) {
        awayToModal_ = QApplication::activeModalWidget() != nullptr;
        return;
    }
    const bool returning = awayToModal_ && (!old || old->window() != window());
    if (now && now->window() == window())
        awayToModal_ = false;
    if (inside && !wasInside && !returning && OnEnter)
        OnEnter(this);
}

}  // namespace controls
