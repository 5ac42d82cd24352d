/*
 * Wraps connectFailureMessage's text as a QString for the error box.
 */
#include "ConnectFailureText.h"

#include "ConnectFailureMessage.h"

QString connectFailureText(int systemError) {
    return QString::fromStdString(connectFailureMessage(systemError));
}
