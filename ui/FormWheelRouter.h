#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Hands every vertical wheel step over any control of one window to the window's wheel handler
// before the control sees it; when the handler reports it handled, no control scrolls.
class FormWheelRouter : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(int wheelDelta, bool& handled)>;
    FormWheelRouter(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    Handler handler;
};
