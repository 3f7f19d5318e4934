#pragma once

#include "model/PiramideGrados.h"

#include <QtQml/qqmlregistration.h>

// The grade pyramid as the completed tab shows it: counted up to the day the logbook's screens
// take as today, so a fixed day (the tour's) gives the same chart whatever the clock says.
class ModeloPiramide : public PiramideGrados {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ModeloPiramide(QObject* parent = nullptr);
};
