// What the Lumo controls share: the two hover events on top of a standard control, and their
// place on the palette.
//
// TLumoHover<Base> is Base plus OnMouseOver and OnMouseOut, called with the control itself
// when the mouse pointer enters and leaves it (the class library's CM_MOUSEENTER and
// CM_MOUSELEAVE, Qt's enter and leave events). The base control's own handling of the events
// runs first, so without handlers the control behaves exactly as its base.
//
// The control is still inside its event handling while a handler runs: a handler that deletes
// the sender (or its form) must use deleteLater, as with any Qt widget.
#pragma once

#include "platform/ide/Palette.h"
#include "platform/vcl/EventGuard.h"

#include <QEnterEvent>
#include <QObject>
#include <QString>
#include <functional>

template <class Base>
class TLumoHover : public Base {
public:
    using Base::Base;

    std::function<void(QObject* Sender)> OnMouseOver;
    std::function<void(QObject* Sender)> OnMouseOut;

protected:
    void enterEvent(QEnterEvent* event) override
    {
        Base::enterEvent(event);
        CMMouseEnter();
    }
    void leaveEvent(QEvent* event) override
    {
        Base::leaveEvent(event);
        CMMouseLeave();
    }
    void CMMouseEnter() { report(OnMouseOver); }
    void CMMouseLeave() { report(OnMouseOut); }

private:
    // What a handler throws goes to the application's exception sink, never into Qt's event loop.
    void report(const std::function<void(QObject*)>& event)
    {
        if (event)
            vcl::GuardEvent([&] { event(this); });
    }
};

namespace LumoHover {

// Puts a Lumo control on the palette page "Lumo" with its bitmap, named after the class.
template <class Control>
void RegisterControl(const QString& className)
{
    ide::RegisterComponents(QStringLiteral("Lumo"), {ide::ComponentClass<Control>(
                                                        className, ":/glivkit/" + className.toUpper() + ".xpm")});
}

}  // namespace LumoHover
