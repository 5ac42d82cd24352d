#include "FormWheelRouter.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

FormWheelRouter::FormWheelRouter(QWidget* window, Handler handler)
    : QObject(window), window(window), handler(std::move(handler)) {
    // Wheel events go to the widget under the pointer, so only an application-wide filter sees
    // them all before the scroll bars and the combo box do.
    QCoreApplication::instance()->installEventFilter(this);
}

bool FormWheelRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != window)
        return false;
    // Touchpad phase events carry no step, and horizontal wheels are not this handler's.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta == 0)
        return false;
    bool handled = false;
    handler(delta, handled);
    return handled;
}
