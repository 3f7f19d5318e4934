#pragma once

#include "guia/TextosLargos.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

class QTextStream;

namespace guia {

// The points of one stored track as the app reads them: how many rows the guide holds and which
// of them the app leaves out of the line for a poor fix.
struct PuntosLeidos {
    int filas = 0;
    struct Quitado {
        long long id;
        double precision;
    };
    QList<Quitado> quitados;
};

// Opens an installed guide with the app's own start-up and model code, so the report shows
// what a user of the app would see: the same statements, the same handlers, the same filters.
// The app's singletons live once per process, so a process checks one guide.
class Comprobacion {
public:
    // Every statement, the app's and the check's own, may run for `tiempoSentencia` at most.
    Comprobacion(QString carpeta, std::chrono::milliseconds tiempoSentencia);
    ~Comprobacion();

    // Starts the app's connection on the guide, loads every school, sector, route and track
    // and the points of the tracks. False, with the reason, when the app cannot read the guide.
    bool cargar(QString* error);

    const QString& carpeta() const { return carpeta_; }
    // By stored track id, for every track the app reached.
    const QHash<long long, PuntosLeidos>& puntos() const { return puntos_; }
    // Every text of the guide's tables longer than kTextoLargo.
    const QList<TextoLargo>& textosLargos() const { return textosLargos_; }

private:
    bool arrancar(QString* error);
    bool cargarModelo(QString* error);
    bool leerPuntos(QString* error);
    bool medirTextos(QString* error);
    // Spins the event loop until the condition holds and no statement is in flight.
    bool esperar(const char* que, QString* error);
    bool sinErrores(QString* error) const;
    void anotarError();

    QString carpeta_;
    std::chrono::milliseconds tiempoSentencia_;
    std::unique_ptr<QTemporaryDir> datos_;
    QStringList errores_;
    QMetaObject::Connection avisoDeError_;
    QHash<long long, PuntosLeidos> puntos_;
    QList<TextoLargo> textosLargos_;
};

// The check command: the report goes to salida; the reason the app cannot read the guide goes
// to errores. 0 when the guide is readable, warnings or not; 1 when it is not, a table or view
// whose read does not end within the time limit included.
int comprobarGuia(const QString& carpeta, std::chrono::milliseconds tiempoSentencia,
                  QTextStream& salida, QTextStream& errores);

} // namespace guia
