#pragma once

#include "model/TextoCorto.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The one-line cut of guide texts (TextoCorto) for the labels of rows and title bars.
class TextoCortoQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TextoCorto)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QString linea(const QString& texto) { return TextoCorto::recortar(texto); }
};
