#pragma once

#include <QColor>
#include <QString>

// Contrast ratio of two colours as the web accessibility guidelines define it (1 to 21).
double contraste(const QColor& a, const QColor& b);

// The demo guide the build makes beside the test program.
QString carpetaGuiaDemo();

// The settings the tour runs with: the demo guide, a logbook of its own in `carpetaDatos`, and a
// comment service and tile server at loopback ports that refuse, so nothing leaves the machine.
void instalarAjustesComoElTour(const QString& carpetaDatos);
