#include "support/GuiasInservibles.h"

#include "support/Espera.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace fixture {

namespace {

void escribirBytes(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// What a copy cut short leaves: no header, no schema, only noise.
QByteArray bytesAlAzar() {
    QRandomGenerator azar(11);
    QByteArray bytes(8192, '\0');
    for (char& b : bytes)
        b = static_cast<char>(azar.bounded(256));
    return bytes;
}

} // namespace

const std::vector<GuiaInservible>& guiasInservibles() {
    static const std::vector<GuiaInservible> casos = {
        {"sin archivo", [](const QString&) {}, {}},
        {"cero bytes",
         [](const QString& ruta) { escribirBytes(ruta, {}); },
         {"escuelas", "sectores"}},
        {"bytes al azar", [](const QString& ruta) { escribirBytes(ruta, bytesAlAzar()); }, {}},
        {"sin escuelas",
         [](const QString& ruta) {
             crearBaseDeDatos(ruta, guiaPequena() + QStringLiteral("DROP TABLE escuelas;"));
         },
         {"escuelas"}},
        {"sin sectores",
         [](const QString& ruta) {
             crearBaseDeDatos(ruta, guiaPequena() + QStringLiteral("DROP TABLE sectores;"));
         },
         {"sectores"}},
    };
    return casos;
}

} // namespace fixture
