#pragma once

#include "Almacen.h"

#include <functional>

struct sqlite3;

// The service's comments in one SQLite file, the embedded default. Every text is a bound value.
// Two service processes may share the file: writes wait for each other (the file is in WAL mode,
// so reads do not wait for writes) and an upload that still finds the file busy is run again,
// whole, as one transaction.
class AlmacenComentarios : public Almacen {
public:
    AlmacenComentarios() = default;
    ~AlmacenComentarios() override;

    // Opens or creates the file, creates or upgrades its tables.
    bool abrir(const QString& ruta);
    std::optional<QList<Guardado>> deVia(qint64 idVia, const QString& desdeDia) override;
    std::optional<int> agregar(const QList<Nuevo>& nuevos) override;
    bool disponible() override;
    QString descripcion() const override { return ruta_; }

private:
    enum class Paso { Hecho, Ocupado, Fallido };

    bool ejecutar(const char* sql);
    bool anotarFallo();
    // Runs `paso` until it is done, it fails for a reason other than a busy file, or the time
    // for retries is over; a busy attempt has been rolled back before the next one.
    bool conReintentos(const std::function<bool()>& paso);
    bool prepararEsquema();
    bool agregarUnaVez(const QList<Nuevo>& nuevos, int& nuevas);
    bool leerUnaVez(qint64 idVia, const QString& desdeDia, QList<Guardado>& filas);

    sqlite3* db_ = nullptr;
    QString ruta_;
    int codigo_ = 0; // SQLite's result code of the last failure
};
