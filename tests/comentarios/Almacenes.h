#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <string>

class ClusterPostgres;

// The stores the service can run on, for tests that run on each.
enum class Almacenaje { Sqlite, Postgres };

std::string nombreAlmacenaje(const ::testing::TestParamInfo<Almacenaje>& info);

// This test program's PostgreSQL cluster, started on first use and stopped when the tests are
// over; null, with the reason in `motivo`, when PostgreSQL is not available here.
ClusterPostgres* clusterCompartido(QString& motivo);

// The --base-de-datos of a new service on that store: empty for a SQLite file of the service's
// own, the URI of a new database for PostgreSQL; std::nullopt, with the reason, when PostgreSQL
// is not available here.
std::optional<QString> nuevaBase(Almacenaje almacenaje, QString& motivo);
