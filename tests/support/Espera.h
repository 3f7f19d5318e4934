#pragma once

#include "support/Impresion.h"

#include <QString>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

class QTemporaryDir;

namespace espera {

// Spins the event loop until no statement is in flight and nothing waits at the barrier, or
// until nothing can move any more (queued calls that wait for a statement nobody issues).
// Returns false when the time runs out first.
bool hastaBarreraLibre(int milisegundos = 20000);

// Spins the event loop until the condition holds; false on time-out.
bool hasta(const std::function<bool()>& condicion, int milisegundos = 20000);

} // namespace espera

namespace fixture {

// Writes a guide database from SQL text, synchronously and outside the app's connection.
void crearBaseDeDatos(const QString& ruta, const QString& sql);

// Runs one query on a database file outside the app's connection and returns the rows, each
// row as its columns joined by "|" (NULL written as "NULL").
QStringList consultar(const QString& ruta, const QString& sql);

// Every entry under `carpeta`, hidden ones too, with its size, modification time and a hash of
// its contents: two equal pictures mean nothing was created, changed or removed there.
QStringList fotoDeCarpeta(const QString& carpeta);

// Makes a folder and everything in it read-only for as long as it lives. (A test that runs as
// root writes all the same; comparing fotoDeCarpeta before and after still tells.)
class SoloLectura {
public:
    explicit SoloLectura(QString carpeta);
    ~SoloLectura();
    SoloLectura(const SoloLectura&) = delete;
    SoloLectura& operator=(const SoloLectura&) = delete;

private:
    void poner(bool escribible);
    QString carpeta_;
};

// Installs settings whose guide and data folders are the given ones.
void instalarAjustes(const QString& carpetaGuia, const QString& carpetaDatos,
                     const QString& claveInicial = QStringLiteral("4821"));

} // namespace fixture

namespace fixture {

// A guide folder and a data folder in a temporary directory, with the settings pointing at
// them. The guide is written from SQL text; an empty text leaves the guide file missing.
class Carpetas {
public:
    explicit Carpetas(const QString& sqlGuia, const QString& claveInicial = QStringLiteral("4821"));
    ~Carpetas();
    QString guia() const;      // the guide folder
    QString datos() const;     // the data folder
    QString rutaGuia() const;  // bdEscalada.db
    QString rutaUsuario() const; // bdUsuario.db

private:
    QTemporaryDir* dir_;
};

// Runs the test `prueba` ("Suite.Name") of this same program as a child process on the folders
// of `carpetas`: a first run of the app before the run under test, so that two runs really are
// two processes, as on the phone. Fails with the child's output.
::testing::AssertionResult primeraEjecucionEnHijo(const Carpetas& carpetas, const QString& prueba);
// In such a child, installs settings on the folders the parent named and returns true; in any
// other process returns false (the child half of the test then skips).
bool usarCarpetasDelPadre();

// Starts the connection and waits until the start-up has made the profile ready.
bool arrancarHastaReady(int milisegundos = 30000);

// The guide tables with the columns the app reads.
QString esquemaGuia();

// A small guide: two schools, sectors, routes and a track, enough for reads to return rows.
QString guiaPequena();

} // namespace fixture
