// What the Lumo controls share: the two hover events on top of a standard control, and their
// place on the palette.
//
// TLumoHover<Base, Control> is Base plus OnMouseOver and OnMouseOut, called with the control
// itself when the mouse pointer enters and leaves it (the class library's CM_MOUSEENTER and
// CM_MOUSELEAVE, Qt's enter and leave events), and the same moments as the signals
// mouseOver() and mouseOut() that Control declares (so they show in Qt Designer's signal and
// slot editor). The base control's own handling of the events runs first, so without handlers
// the control behaves exactly as its base.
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

template <class Base, class Control>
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
    void CMMouseEnter() { report(OnMouseOver, &Control::mouseOver); }
    void CMMouseLeave() { report(OnMouseOut, &Control::mouseOut); }

private:
    // What a handler or a slot throws goes to the application's exception sink, never into
    // Qt's event loop; a handler that throws does not keep the signal from being sent.
    void report(const std::function<void(QObject*)>& event, void (Control::*signal)())
    {
        if (event)
            vcl::GuardEvent([&] { event(this); });
        vcl::GuardEvent([&] { emit(static_cast<Control*>(this)->*signal)(); });
    }
};

namespace LumoHover {

// Puts a Lumo control on the palette page "Lumo" with its bitmap, named after the class.
template <class Control>
void RegisterControl(const QString& className)
{
    ide::RegisterComponents(QStringLiteral("Lumo"),
                            {ide::ComponentClass<Control>(className, ":/glivkit/" + className.toUpper() + ".xpm")});
}

}  // namespace LumoHover
