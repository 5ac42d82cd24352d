/*
 * Checks that an exception escaping an event handler is reported in a critical message box and
 * that event delivery goes on afterwards. deliverTo sends one user event to a Thrower, whose fault
 * callback decides what happens. A zero-interval single-shot timer can only fire once a nested
 * event loop runs, which the modal box provides; it records the box's title, text, icon and
 * buttons and accepts it. The first test also requires the running application object to be an
 * Application.
 */
#include "Application.h"

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Throws from its event handler, as a faulty handler of the program would.
class Thrower : public QObject {
public:
    // Called for every event delivered to the object, whatever its type, so it must be set before
    // the first one arrives.
    std::function<void()> fault;

protected:
    bool event(QEvent*) override {
        fault();
        return true;
    }
};

struct BoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

BoxSeen deliverTo(Thrower& thrower) {
    BoxSeen seen;
    // Owned here, so that it cannot fire after this function when no box came up.
    QTimer closer;
    closer.setSingleShot(true);
    // Without a modal QMessageBox up this records nothing, so seen.shown stays false.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen = {true, box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        box->accept();
    });
    closer.start(0);
    QEvent event(QEvent::User);
    QApplication::sendEvent(&thrower, &event);
    return seen;
}

TEST(ExceptionBox, AHandlersExceptionIsShownAndTheLoopGoesOn) {
    ASSERT_NE(qobject_cast<Application*>(QCoreApplication::instance()), nullptr);
    Thrower thrower;
    thrower.fault = [] { throw std::runtime_error("Access violation at address 0"); };
    const BoxSeen seen = deliverTo(thrower);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("Access violation at address 0"));
    EXPECT_EQ(seen.title, QGuiApplication::applicationDisplayName());
    EXPECT_FALSE(seen.title.isEmpty());
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);

    // The next event is delivered as usual.
    bool delivered = false;
    thrower.fault = [&] { delivered = true; };
    // Nothing is thrown this time, so no box comes up and the timer finds none to record.
    EXPECT_FALSE(deliverTo(thrower).shown);
    EXPECT_TRUE(delivered);
}

TEST(ExceptionBox, AnExceptionWithoutMessageShowsAnEmptyBox) {
    Thrower thrower;
    thrower.fault = [] { throw 42; };
    const BoxSeen seen = deliverTo(thrower);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.text.isEmpty());
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

} // namespace
