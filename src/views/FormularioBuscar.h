#pragma once

#include <QString>
#include <QVariantList>

// What the user has filled in on the search form. The form starts with nothing checked, both
// choice groups enabled on "TODOS" and empty inputs.
struct FormularioBuscar {
    QVariantList niveles;
    QString ajuste = QStringLiteral("TODOS");
    bool ajusteEnabled = true;
    QString ajusteFino = QStringLiteral("TODOS");
    bool ajusteFinoEnabled = true;
    QString nombreVia;
    QString longitudMinimaVia;
    QString distanciaMaxima;
    bool soloViasComentadas = false;
};
