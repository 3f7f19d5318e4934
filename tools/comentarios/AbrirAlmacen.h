#pragma once

#include "Almacen.h"

#include <QString>

#include <memory>

// The store a --base-de-datos text names: a PostgreSQL connection URI (postgresql://... or
// postgres://...) or else the path of a SQLite file, created when missing, in a folder that must
// exist already. Null, with the reason in `error` (never a password), when it cannot be opened.
std::unique_ptr<Almacen> abrirAlmacen(const QString& destino, QString& error);

bool esUriPostgres(const QString& destino);
